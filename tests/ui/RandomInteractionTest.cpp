// Seeded random user actions on the offscreen window: mouse buttons on and off the map view,
// typing and pasting into the coordinate fields, both sliders by mouse and keys, option toggles,
// expiries of the water delay, deactivation, and opens of good and refused files through the
// dialog seam. After every action the window must agree with its session. A failure names the
// seed and the action; VELMORA_RANDOM_SEED and VELMORA_RANDOM_ACTIONS replay it, and
// VELMORA_RANDOM_TRACE=1 lists every action on the way.
#include "WindowHarness.h"
#include "support/FullRun.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QKeySequence>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>

using namespace velmora;
using namespace velmora::test;

namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback)
{
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// A developer's run stays short; the whole run (make test, CI) takes the long walk.
std::uint64_t DefaultActions()
{
    return FullTestRun() ? 20000 : 2000;
}

QString ButtonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return QStringLiteral("left");
    case Qt::RightButton:
        return QStringLiteral("right");
    case Qt::MiddleButton:
        return QStringLiteral("middle");
    case Qt::BackButton:
        return QStringLiteral("back");
    default:
        return QStringLiteral("forward");
    }
}

// Everything an open command may change: a refused one must leave all of it as it was.
struct Shown {
    QString caption, title, label;
    QStringList fields;
    int marker, markerMax, water;
    Image view, graph;
    Workspace ws;

    explicit Shown(const Window& w)
        : caption(w.form.windowTitle()), title(w.form.applicationTitle()), label(w.waterLabel()),
          fields(w.fieldTexts()), marker(w.slider("trkMarker")->value()),
          markerMax(w.slider("trkMarker")->maximum()), water(w.slider("trkWater")->value()),
          view(w.session().view()), graph(w.session().graph()), ws(w.ws())
    {
    }

    // The names of what differs, empty when nothing does.
    QStringList Differences(const Shown& o) const
    {
        QStringList d;
        const auto check = [&d](bool same, const char* what) {
            if (!same)
                d << QLatin1String(what);
        };
        check(caption == o.caption, "caption");
        check(title == o.title, "title");
        check(label == o.label, "water label");
        check(fields == o.fields, "fields");
        check(marker == o.marker && markerMax == o.markerMax, "marker slider");
        check(water == o.water, "water slider");
        check(view == o.view, "view");
        check(graph == o.graph, "graph");
        check(ws.bmpHeight == o.ws.bmpHeight && ws.bmpRelief == o.ws.bmpRelief && ws.bmpDisplay == o.ws.bmpDisplay,
              "images");
        check(ws.Header == o.ws.Header && ws.ReliefFactor == o.ws.ReliefFactor, "header");
        check(ws.ptLineStart == o.ws.ptLineStart && ws.ptLineEnd == o.ws.ptLineEnd && ws.ptMarker == o.ws.ptMarker
                  && ws.Marker == o.ws.Marker,
              "line");
        check(ws.SampleCount == o.ws.SampleCount && ws.Samples == o.ws.Samples, "samples");
        return d;
    }
};

// The first pixel where a widget on the screen differs from an image, if any.
std::optional<QPoint> ScreenDiffers(QWidget* area, const Image& image)
{
    const QImage screen = OnScreen(area);
    if (screen.width() != image.width() || screen.height() != image.height())
        return QPoint(-1, -1);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const TColor c = Pixels(image, x, y);
            if (qRed(row[x]) != int(c & 0xFF) || qGreen(row[x]) != int(c >> 8 & 0xFF)
                || qBlue(row[x]) != int(c >> 16 & 0xFF))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// The offscreen platform warns at every grab of the mouse, thousands of times here.
QtMessageHandler qtHandler = nullptr;
void WithoutGrabWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support grabbing")))
        qtHandler(type, context, message);
}

} // namespace

class RandomInteractionTest : public QObject {
    Q_OBJECT
    TempFolder dir;
    QStringList files; // good and refused, plus names that do not exist

    std::unique_ptr<Window> w;
    std::mt19937_64 random;
    Qt::MouseButtons down;
    std::deque<QString> recent; // the last actions, for the failure message
    bool mayShowError = false;  // the last action may rightly end in an error box
    QMap<QString, int> kinds;   // how often each kind of action ran, for the closing line

    int Pick(int n) { return int(random() % std::uint64_t(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    template <class T, std::size_t N>
    const T& PickOf(const T (&items)[N]) { return items[Pick(int(N))]; }

    // Mostly on the target, sometimes on its neighbours or off the window, never on the menu bar:
    // a menu opened there leads to the real dialogs and boxes, which wait for a person.
    QPoint Anywhere(QWidget* target)
    {
        // One draw per statement: the order in which arguments are evaluated differs by compiler.
        const QRect r = Chance(75) ? target->rect() : target->rect().adjusted(-60, -60, 60, 60);
        const int x = r.left() + Pick(r.width());
        const int y = r.top() + Pick(r.height());
        const int belowMenu = w->form.centralWidget()->geometry().top() - target->mapTo(&w->form, QPoint(x, y)).y();
        return QPoint(x, belowMenu > 0 ? y + belowMenu : y);
    }

    // The widget a press at `at` on `target` reaches.
    QWidget* Receiver(QWidget* target, QPoint at) const
    {
        if (QWidget* grabber = QWidget::mouseGrabber())
            return grabber;
        return w->form.childAt(target->mapTo(&w->form, at));
    }

    QWidget* MouseTarget()
    {
        static const char* const others[] = {"trkMarker", "trkWater", "pbxSlope", "edtX1", "edtY2"};
        return Chance(70) ? w->map() : w->find(PickOf(others));
    }

    QString Act()
    {
        static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                                  Qt::BackButton, Qt::ForwardButton};
        static const char* const fields[] = {"edtX1", "edtY1", "edtX2", "edtY2"};
        static const char* const sliders[] = {"trkMarker", "trkWater"};
        static const char* const options[] = {"itmRelief", "itmWater", "itmScaledWater"};
        static const Qt::Key sliderKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                             Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        static const char* const typed[] = {"0", "1", "2", "5", "9", "25", "128", "256", "300", "999",
                                            "-", "a", "$", " ", "x"};
        static const char* const pasted[] = {"", "0", "7", "64", "128", "256", "257", "300", "999", "-99",
                                             "-1", "-100", "$FF", "$1", "x10", "0x1", " 12", "+5", "abc",
                                             "1 2", "$", "-", "0x"};

        mayShowError = false;
        const int roll = Pick(100);
        if (roll < 14) {
            const Qt::MouseButton button = PickOf(buttons);
            if (down & button)
                return Act();
            QWidget* target = MouseTarget();
            const QPoint at = Anywhere(target);
            // A press may land on a field, whose text it can change (a middle-button paste).
            mayShowError = true;
            if (Receiver(target, at) == w->map()) {
                QTest::mousePress(target, button, {}, at);
                down |= button;
                return QStringLiteral("press %1 on %2 at %3,%4")
                    .arg(ButtonName(button), target->objectName()).arg(at.x()).arg(at.y());
            }
            // Off the map a whole click or drag with the left or middle button, so that no button
            // stays held there (a slider held on its groove repeats on a timer) and no menu opens.
            if (down)
                return Act();
            const Qt::MouseButton clicked = button == Qt::MiddleButton ? Qt::MiddleButton : Qt::LeftButton;
            QString action = QStringLiteral("click %1 on %2 at %3,%4")
                                 .arg(ButtonName(clicked), target->objectName()).arg(at.x()).arg(at.y());
            QTest::mousePress(target, clicked, {}, at);
            QPoint to = at;
            for (int moves = Pick(3); moves > 0; --moves) {
                to = Anywhere(target);
                QTest::mouseMove(target, to);
                action += QStringLiteral(", drag to %1,%2").arg(to.x()).arg(to.y());
            }
            QTest::mouseRelease(target, clicked, {}, to);
            return action;
        }
        if (roll < 40) {
            QWidget* target = MouseTarget();
            const QPoint at = Anywhere(target);
            QTest::mouseMove(target, at);
            return QStringLiteral("move on %1 to %2,%3").arg(target->objectName()).arg(at.x()).arg(at.y());
        }
        if (roll < 46) {
            const QPoint at = Anywhere(w->map());
            Hover(w->map(), at);
            return QStringLiteral("hover at %1,%2").arg(at.x()).arg(at.y());
        }
        if (roll < 56) {
            if (!down)
                return Act();
            Qt::MouseButton button = PickOf(buttons);
            while (!(down & button))
                button = PickOf(buttons);
            QWidget* target = MouseTarget();
            const QPoint at = Anywhere(target);
            mayShowError = true;
            QTest::mouseRelease(target, button, {}, at);
            down &= ~Qt::MouseButtons(button);
            return QStringLiteral("release %1 on %2 at %3,%4").arg(ButtonName(button), target->objectName()).arg(at.x()).arg(at.y());
        }
        if (roll < 65) {
            QLineEdit* field = w->field(PickOf(fields));
            field->setFocus();
            if (Chance(50))
                field->selectAll();
            else
                field->setCursorPosition(Pick(field->text().size() + 1));
            mayShowError = true;
            QString keys;
            for (int n = 1 + Pick(3); n > 0; --n)
                keys += QLatin1String(PickOf(typed));
            if (Chance(20)) {
                const bool back = Chance(50);
                QTest::keyClick(field, back ? Qt::Key_Backspace : Qt::Key_Delete);
                keys = back ? QStringLiteral("<Backspace>") : QStringLiteral("<Delete>");
            } else {
                QTest::keyClicks(field, keys);
            }
            return QStringLiteral("type '%1' into %2").arg(keys, field->objectName());
        }
        if (roll < 71) {
            QLineEdit* field = w->field(PickOf(fields));
            field->setFocus();
            if (Chance(70))
                field->selectAll();
            mayShowError = true;
            const QString text = QLatin1String(PickOf(pasted));
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            return QStringLiteral("paste '%1' into %2").arg(text, field->objectName());
        }
        if (roll < 81) {
            ThinTrackBar* slider = w->slider(PickOf(sliders));
            const Qt::Key key = PickOf(sliderKeys);
            QTest::keyClick(slider, key);
            return QStringLiteral("key %1 on %2").arg(QKeySequence(key).toString(), slider->objectName());
        }
        if (roll < 85) {
            QAction* item = w->item(PickOf(options));
            item->trigger();
            return QStringLiteral("toggle %1").arg(item->objectName());
        }
        if (roll < 90) {
            QTimer* delay = w->waterDelay();
            if (!delay->isActive())
                return Act();
            // The delay is far longer than the test: it ends only here, when the action says so.
            delay->setInterval(0);
            for (int spins = 0; delay->isActive() && spins < 1000; ++spins)
                QTest::qWait(1);
            delay->setInterval(kNeverOnItsOwn);
            if (delay->isActive())
                return QStringLiteral("FAIL: the water delay did not expire");
            return QStringLiteral("water delay expires");
        }
        if (roll < 91 && QApplication::activePopupWidget()) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            return QStringLiteral("escape closes a popup");
        }
        if (roll < 92) {
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
            emit qApp->applicationStateChanged(Qt::ApplicationActive);
            return QStringLiteral("deactivated and activated again");
        }
        return Open();
    }

    // Pending repaints run now: the platform would run them a few milliseconds later, at a
    // moment that depends on the machine's speed, and a repaint of the graph rewrites the fields.
    void Settle()
    {
        QCoreApplication::processEvents();
        w->form.repaint();
    }

    QString Open()
    {
        const QString path = Chance(5) ? QString() : files[Pick(int(files.size()))];
        mayShowError = true;
        const Shown before(*w);
        const qsizetype errors = w->errors.size();
        w->open(path);
        Settle();
        if (w->errors.size() > errors) {
            if (const QStringList changed = Shown(*w).Differences(before); !changed.isEmpty())
                return QStringLiteral("FAIL: refused open of %1 (%2) changed: %3")
                    .arg(path, w->errors.last(), changed.join(QStringLiteral(", ")));
            return QStringLiteral("refused open of %1: %2").arg(path, w->errors.last());
        }
        if (path.isEmpty()) {
            if (const QStringList changed = Shown(*w).Differences(before); !changed.isEmpty())
                return QStringLiteral("FAIL: a cancelled open changed: %1").arg(changed.join(QStringLiteral(", ")));
            return QStringLiteral("cancelled open");
        }
        if (w->form.applicationTitle() != QFileInfo(path).fileName() + QStringLiteral(" - Velmora"))
            return QStringLiteral("FAIL: open of %1 left the title '%2'").arg(path, w->form.applicationTitle());
        return QStringLiteral("open %1").arg(path);
    }

    // What must hold after every action; a description of the first thing that does not.
    QString Inconsistency()
    {
        const Session& s = w->session();
        const Workspace& ws = s.workspace();
        if (s.view() != ExpectedView(ws))
            return QStringLiteral("the view is not the display image with one overlay of the current line and marker");
        if (const auto at = ScreenDiffers(w->map(), s.view()))
            return QStringLiteral("the map on the screen differs from the view at %1,%2").arg(at->x()).arg(at->y());
        const ThinTrackBar* marker = w->slider("trkMarker");
        if (marker->value() != ws.Marker.P || marker->maximum() != ws.Marker.M)
            return QStringLiteral("marker slider at %1 of %2, session at %3 of %4")
                .arg(marker->value()).arg(marker->maximum()).arg(ws.Marker.P).arg(ws.Marker.M);
        if (w->slider("trkWater")->value() != s.water())
            return QStringLiteral("water slider at %1, session at %2").arg(w->slider("trkWater")->value()).arg(s.water());
        if (w->waterLabel() != Regional(QString::fromStdString(s.WaterLabel())))
            return QStringLiteral("water label '%1' for W = %2").arg(w->waterLabel()).arg(s.water());
        const Options& o = s.options();
        if (w->item("itmRelief")->isChecked() != o.Relief || w->item("itmWater")->isChecked() != o.RealTimeWater
            || w->item("itmScaledWater")->isChecked() != o.ScaledWater)
            return QStringLiteral("option check marks differ from the session");
        // While a popup (a field's context menu) is open it holds the mouse instead.
        if (!QApplication::activePopupWidget() && ws.Dragging != (QWidget::mouseGrabber() == w->map()))
            return QStringLiteral("dragging is %1 but the map %2 the mouse")
                .arg(ws.Dragging).arg(QWidget::mouseGrabber() == w->map() ? "holds" : "does not hold");
        return {};
    }

    static constexpr int kNeverOnItsOwn = 24 * 60 * 60 * 1000;

private slots:
    void initTestCase()
    {
        qtHandler = qInstallMessageHandler(WithoutGrabWarnings);
        QDirIterator fixtures(QStringLiteral(VELMORA_FIXTURES_DIR), {"*.ter", "*.bmp"}, QDir::Files,
                              QDirIterator::Subdirectories);
        while (fixtures.hasNext())
            files << fixtures.next();
        files.sort();
        // Without the fixtures the actions run over the generated files alone.
        QVERIFY2(files.size() > 20 || !HaveFixtures(), "the shared fixtures are incomplete");
        files << WriteRaw(dir, "ramp.raw", Ramp) << WriteRaw(dir, "Spots.RAW", [](int x, int y) { return x * y; })
              << WriteFile(dir, "short.raw", QByteArray(257 * 256, '\x40'))
              << WriteFile(dir, "empty.bmp", QByteArray()) << dir.filePath("missing.ter") << dir.path();
    }

    // A failure stops at once and names the seed and the action that broke the agreement.
    void actionsKeepTheWindowInAgreementWithTheSession()
    {
        const std::uint64_t seed = FromEnvironment("VELMORA_RANDOM_SEED", 20261215);
        const std::uint64_t actions = FromEnvironment("VELMORA_RANDOM_ACTIONS", DefaultActions());
        const bool trace = FromEnvironment("VELMORA_RANDOM_TRACE", 0) != 0; // every action, when replaying
        random.seed(seed);
        w = std::make_unique<Window>();
        QVERIFY(QTest::qWaitForWindowExposed(&w->form));
        w->waterDelay()->setInterval(kNeverOnItsOwn);
        Settle();

        for (std::uint64_t n = 1; n <= actions; ++n) {
            const qsizetype errors = w->errors.size();
            QString action = Act();
            Settle();
            QString problem;
            if (action.startsWith(QStringLiteral("FAIL: ")))
                problem = action.mid(6);
            else if (w->errors.size() > errors && !mayShowError)
                problem = QStringLiteral("unexpected error box: ") + w->errors.last();
            else
                problem = Inconsistency();
            ++kinds[action.section(u' ', 0, 0)];
            if (trace)
                qInfo("%llu: %s%s", qulonglong(n), qPrintable(action),
                      w->errors.size() > errors ? qPrintable(QStringLiteral(" -> ") + w->errors.last()) : "");
            recent.push_back(action);
            if (recent.size() > 12)
                recent.pop_front();
            if (!problem.isEmpty()) {
                QStringList lines{QStringLiteral("seed %1, action %2: %3").arg(seed).arg(n).arg(problem),
                                  QStringLiteral("last actions:")};
                for (const QString& a : recent)
                    lines << QStringLiteral("  ") + a;
                lines << QStringLiteral("replay: VELMORA_RANDOM_SEED=%1 VELMORA_RANDOM_ACTIONS=%2").arg(seed).arg(n);
                QFAIL(qPrintable(lines.join(u'\n')));
            }
        }
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
            if (down & button)
                QTest::mouseRelease(w->map(), button);
        QStringList counts;
        for (auto kind = kinds.cbegin(); kind != kinds.cend(); ++kind)
            counts << QStringLiteral("%1 %2").arg(kind.value()).arg(kind.key());
        qInfo("seed %llu, %llu actions: %s; %lld error boxes", qulonglong(seed), qulonglong(actions),
              qPrintable(counts.join(QStringLiteral(", "))), qlonglong(w->errors.size()));
    }

    void cleanupTestCase()
    {
        w.reset();
        qInstallMessageHandler(qtHandler);
    }
};

QTEST_MAIN(RandomInteractionTest)
#include "RandomInteractionTest.moc"
