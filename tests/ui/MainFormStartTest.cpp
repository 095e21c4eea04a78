// The window as it opens: layout, controls, menu, and the start-up pictures.
#include "WindowHarness.h"

#include "CommandLine.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>

#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// Turns key combinations into the texts QKeySequence::toString gives, the same call Observed makes
// for "shortcuts", so the two lists can be compared directly. Order counts: Alt+F4 before Ctrl+Q
// is a different list from the reverse.
QStringList Keys(std::initializer_list<QKeyCombination> combinations)
{
    QStringList texts;
    for (QKeyCombination c : combinations)
        texts << QKeySequence(c).toString();
    return texts;
}

// A property as the contract names it; four are read through the object's API.
QVariant Observed(QObject& object, const char* property)
{
    // The parent is no Qt property, so property() could not supply it. The parent's object name
    // stands in for it, and an object without a parent gives an empty string.
    if (qstrcmp(property, "parent") == 0)
        return object.parent() ? object.parent()->objectName() : QString();
    if (qstrcmp(property, "items") == 0) {
        // A submenu sits in its parent menu as the QMenu's menuAction, so the name is taken from
        // the menu itself; a plain entry or a separator gives its own action's name. A row asking
        // for "items" must name a widget, because the cast result is used without a check.
        QStringList names;
        for (QAction* entry : qobject_cast<QWidget*>(&object)->actions())
            names << (entry->menu() ? entry->menu()->objectName() : entry->objectName());
        return names;
    }
    // Reads the whole list and not just the primary key, so an added, dropped or reordered
    // shortcut shows up as a difference. The row must name a QAction, as for "isSeparator" below.
    if (qstrcmp(property, "shortcuts") == 0) {
        QStringList texts;
        for (const QKeySequence& key : qobject_cast<QAction*>(&object)->shortcuts())
            texts << key.toString();
        return texts;
    }
    if (qstrcmp(property, "isSeparator") == 0)
        return qobject_cast<QAction*>(&object)->isSeparator();
    // A property the object does not have comes back as an invalid QVariant, which equals none of
    // the expected values, so a misspelt name in the table is reported and does not pass.
    return object.property(property);
}

// Text for the mismatch messages. A list is joined by hand because QVariant::toString gives no
// text for a list of several strings; {"itmMetre", "itmTerUnits"} becomes {itmMetre, itmTerUnits}.
QString Shown(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return "{" + value.toStringList().join(", ") + "}";
    return value.toString();
}

} // namespace

// Checks a window in which no terrain has been opened. QtTest calls init before and cleanup after
// each test slot, so a test may resize, type into or close its window without affecting the next
// one.
class MainFormStartTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> w;

private slots:
    void init()
    {
        // The wait matters to the tests that compare geometry or pixels on screen: before the
        // window is exposed, its layout and painting need not have happened. If it fails, QtTest
        // does not run the test slot itself.
        w = std::make_unique<Window>();
        QVERIFY(QTest::qWaitForWindowExposed(&w->form));
    }
    // Runs after a failed test too, where a QVERIFY or QCOMPARE has returned early, so the window
    // never outlives its test.
    void cleanup() { w.reset(); }

    // The window opens 686 wide with the controls' 686 x 336 area right below the menu, the
    // profile panel under it and the status bar at the bottom.
    void windowOpens686WideWithTheProfileBelowTheControls()
    {
        TfrmMain& form = w->form;
        QCOMPARE(form.objectName(), QStringLiteral("frmMain"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Velmora"));
        QCOMPARE(form.applicationTitle(), QStringLiteral("Velmora"));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(form.width(), 686);

        // QRect::bottom() is the last row inside the rectangle, top + height - 1, so adding 1
        // gives the first row below the menu. A menu 22 high at row 0 has bottom() 21, and the
        // controls must then start at row 22.
        const int menuBottom = form.menuBar()->geometry().bottom() + 1;
        QWidget* controls = w->find("frmMainClient");
        QCOMPARE(QRect(controls->mapTo(&form, QPoint(0, 0)), controls->size()), QRect(0, menuBottom, 686, 336));
        QWidget* profile = w->find("pnlProfile");
        // A lower bound and not an exact row: the layout may leave a gap between the controls and
        // the panel, but the two must not overlap.
        QVERIFY(profile->mapTo(&form, QPoint(0, 0)).y() >= menuBottom + 336);
        QCOMPARE(form.statusBar()->geometry(), QRect(0, form.height() - 19, 686, 19));
    }

    // Resizing moves and sizes none of the controls; the chart takes all the room gained.
    void growingTheWindowGrowsOnlyTheChart()
    {
        TfrmMain& form = w->form;
        // A window of fixed size has equal minimum and maximum sizes; the resizing below needs
        // them to differ.
        QVERIFY(form.minimumSize() != form.maximumSize());
        // The profile panel and its chart are left out on purpose, since they are the parts that
        // grow.
        const char* controls[] = {"bvlMenu", "lblHeightmap", "lblHeightgraph", "pnlHeightmap", "pbxHeightmap",
                                  "lblX1", "lblY1", "lblX2", "lblY2", "edtX1", "edtY1", "edtX2", "edtY2",
                                  "pnlSlopeGraph", "pbxSlope", "trkMarker", "trkWater", "lblWater"};
        // Measures afresh at each call, in the form's coordinates and not the parent's, so a
        // control that moves because its panel moved is noticed as well.
        const auto places = [&] {
            QList<QRect> rects;
            for (const char* name : controls) {
                QWidget* c = w->find(name);
                rects << QRect(c->mapTo(&form, QPoint(0, 0)), c->size());
            }
            return rects;
        };
        const QList<QRect> before = places();
        QWidget* chart = w->find("chtProfile");
        const QSize chartBefore = chart->size();
        const QSize formBefore = form.size();

        // The window system may apply a new size later, hence the waiting comparisons. The chart
        // has to gain exactly the 400 x 300 added to the form; any smaller gain would mean that
        // something else took part of the room.
        form.resize(formBefore + QSize(400, 300));
        QTRY_COMPARE(form.size(), formBefore + QSize(400, 300));
        QTRY_COMPARE(chart->size(), chartBefore + QSize(400, 300));
        QCOMPARE(places(), before);
        QCOMPARE(form.statusBar()->geometry(), QRect(0, form.height() - 19, form.width(), 19));

        // Never smaller than the controls and a readable chart.
        form.resize(200, 200);
        // Qt holds a resize to the form's minimum size, so asking for 200 x 200 ends at that
        // minimum, whose width is the controls' 686.
        QTRY_COMPARE(form.size(), form.minimumSize());
        QCOMPARE(form.width(), 686);
        QCOMPARE(places(), before);
        QVERIFY(chart->height() >= 120);
    }

    void drawingAreasHaveTheirExactSizes()
    {
        // The pictures saved from these areas have the same sizes, so one picture pixel falls on
        // one widget pixel and the screen can be compared with the image without scaling.
        QCOMPARE(w->map()->size(), QSize(257, 257));
        QCOMPARE(w->map()->cursor().shape(), Qt::CrossCursor);
        QCOMPARE(w->graphArea()->size(), QSize(321, 257));
        // Both stay inside their panels, wholly visible.
        for (QWidget* area : {w->map(), w->graphArea()})
            QVERIFY(area->parentWidget()->rect().contains(area->geometry()));
    }

    // The layout's contract: every named object with the captions, shortcuts, states and ranges
    // the user meets. "items" lists a menu's entries by name, "shortcuts" all keys of an item,
    // "parent" the name of the object holding it.
    void layoutContract()
    {
        // One expected property of one object. A string literal turns into a QString inside the
        // QVariant, and enum values go in through fromValue so that they keep their enum type.
        struct Row {
            const char* name;
            const char* property;
            QVariant value;
        };
        // States that depend on a terrain, such as itmReload and itmInfo being disabled, hold here
        // because none has been opened. A new menu entry has to be added to its menu's "items"
        // row, in the order shown, as well as given rows of its own.
        const Row rows[] = {
            {"frmMain", "windowTitle", "Velmora"},
            {"mnuMain", "items", QStringList{"itmFile", "itmOptions", "itmHelp"}},
            {"itmFile", "title", "&File"},
            {"itmFile", "items",
             QStringList{"itmOpen", "itmRecent", "itmReload", "itmInfo", "itmExport", "itmBreak1", "itmExit"}},
            {"itmReload", "text", "&Reload"},
            {"itmReload", "shortcuts", Keys({Qt::Key_F5})},
            {"itmReload", "enabled", false}, // nothing to read again yet
            {"itmExport", "title", "&Export"},
            {"itmExport", "items", QStringList{"itmCopyProfile", "itmSaveProfile", "itmSaveGraph", "itmSaveMap"}},
            {"itmCopyProfile", "shortcuts", Keys({Qt::CTRL | Qt::SHIFT | Qt::Key_C})},
            {"itmSaveProfile", "text", "Save Profile as CSV..."},
            {"itmSaveGraph", "text", "Save Graph Image..."},
            {"itmSaveMap", "text", "Save Map Image..."},
            {"mnuGraph", "items", QStringList{"itmCopyProfile", "itmSaveProfile", "itmSaveGraph", "itmSaveMap"}},
            {"itmCopyProfile", "text", "Copy Profile as CSV"},
            {"itmOpen", "text", "&Open..."},
            {"itmOpen", "shortcuts", Keys({Qt::CTRL | Qt::Key_O})},
            {"itmOpen", "enabled", true},
            {"itmRecent", "title", "Open &Recent"},
            {"itmRecent", "items",
             QStringList{"itmRecent1", "itmRecent2", "itmRecent3", "itmRecent4", "itmRecent5", "itmRecent6",
                         "itmRecent7", "itmRecent8", "itmBreakRecent", "itmClearRecent"}},
            {"itmClearRecent", "text", "&Clear List"},
            {"itmInfo", "text", "Terrain &Info..."},
            {"itmInfo", "shortcuts", Keys({Qt::CTRL | Qt::Key_I})},
            {"itmInfo", "enabled", false},
            {"itmBreak1", "isSeparator", true},
            {"itmExit", "text", "E&xit"},
            {"itmExit", "shortcuts", Keys({Qt::ALT | Qt::Key_F4, Qt::CTRL | Qt::Key_Q})},
            {"itmExit", "enabled", true},
            {"itmOptions", "title", "&Options"},
            {"itmOptions", "items", QStringList{"itmRelief", "itmWater", "itmScaledWater", "itmUnits"}},
            {"itmRelief", "text", "3D &Relief Effect"},
            {"itmRelief", "shortcuts", Keys({Qt::CTRL | Qt::Key_R})},
            {"itmRelief", "checkable", true},
            {"itmRelief", "checked", true},
            {"itmWater", "text", "Real-time &Water"},
            {"itmWater", "shortcuts", Keys({Qt::CTRL | Qt::Key_W})},
            {"itmWater", "checkable", true},
            {"itmWater", "checked", true},
            {"itmScaledWater", "text", "&Scaled Water"},
            {"itmScaledWater", "shortcuts", Keys({Qt::CTRL | Qt::Key_S})},
            {"itmScaledWater", "checkable", true},
            {"itmScaledWater", "checked", true},
            {"itmUnits", "title", "Measurement &Units"},
            {"itmUnits", "items", QStringList{"itmMetre", "itmTerUnits"}},
            {"itmMetre", "text", "&Metres"},
            {"itmMetre", "shortcuts", Keys({Qt::CTRL | Qt::Key_M})},
            {"itmMetre", "checked", false},
            {"itmMetre", "enabled", false},
            {"itmTerUnits", "text", "&Terrain Units"},
            {"itmTerUnits", "shortcuts", Keys({Qt::CTRL | Qt::Key_T})},
            {"itmTerUnits", "checked", true},
            {"itmTerUnits", "enabled", false},
            {"itmHelp", "title", "&Help"},
            {"itmHelp", "items", QStringList{"itmAbout"}},
            {"itmAbout", "text", "&About Velmora"},
            {"bvlMenu", "geometry", QRect(0, 0, 686, 9)},
            {"bvlMenu", "frameShape", QVariant::fromValue(QFrame::HLine)},
            {"bvlMenu", "frameShadow", QVariant::fromValue(QFrame::Sunken)},
            {"lblHeightmap", "text", "Height Map - left button sets line start, right button sets end."},
            {"lblHeightgraph", "text",
             "Slope Graph - green line is marker position, blue line is water level.  "
             "Use the sliders to adjust water and marker position."},
            {"pnlHeightmap", "geometry", QRect(8, 32, 273, 297)},
            {"pbxHeightmap", "parent", "pnlHeightmap"},
            {"pbxHeightmap", "pos", QPoint(8, 8)},
            {"lblX1", "text", "x 1"},
            {"lblY1", "text", "y 1"},
            {"lblX2", "text", "x 2"},
            {"lblY2", "text", "y 2"},
            {"edtX1", "maxLength", 3},
            {"edtY1", "maxLength", 3},
            {"edtX2", "maxLength", 3},
            {"edtY2", "maxLength", 3},
            {"pnlSlopeGraph", "geometry", QRect(288, 32, 385, 297)},
            {"frmMainClient", "minimumSize", QSize(686, 336)},
            {"frmMainClient", "maximumSize", QSize(686, 336)},
            {"pnlProfile", "title", "Profile"},
            {"chtProfile", "parent", "pnlProfile"},
            {"tmrField", "active", false},
            {"pbxSlope", "parent", "pnlSlopeGraph"},
            {"pbxSlope", "pos", QPoint(48, 8)},
            {"pbxSlope", "contextMenuPolicy", QVariant::fromValue(Qt::CustomContextMenu)},
            {"trkMarker", "orientation", QVariant::fromValue(Qt::Horizontal)},
            {"trkMarker", "minimum", 0},
            {"trkMarker", "maximum", 128},
            {"trkMarker", "value", 0},
            {"trkMarker", "singleStep", 1},
            {"trkMarker", "pageStep", 2},
            {"trkMarker", "tickPosition", QVariant::fromValue(QSlider::NoTicks)},
            {"trkWater", "orientation", QVariant::fromValue(Qt::Vertical)},
            {"trkWater", "invertedAppearance", true}, // 0, the highest water, at the top
            {"trkWater", "minimum", 0},
            {"trkWater", "maximum", 256},
            {"trkWater", "value", 256},
            {"trkWater", "singleStep", 1},
            {"trkWater", "pageStep", 16},
            {"trkWater", "tickPosition", QVariant::fromValue(QSlider::NoTicks)},
            {"lblWater", "text", "0.00"},
            {"lblWater", "toolTip", "Water level"},
            {"sbrMain", "parent", "frmMain"},
            {"sbrMain", "sizeGripEnabled", false},
            {"sbrMainPanel0", "width", 50},
            {"sbrMainPanel1", "width", 50},
            {"sbrMainPanel2", "width", 60},
            {"tmrWaterDelay", "singleShot", true},
            {"tmrWaterDelay", "interval", 250},
            // The default coarse timer may fire up to 5 % early.
            {"tmrWaterDelay", "timerType", QVariant::fromValue(Qt::PreciseTimer)},
            {"tmrWaterDelay", "active", false},
        };
        // Mismatches are gathered and reported together at the end; a QCOMPARE inside the loop
        // would stop at the first one and hide the rest.
        QStringList wrong;
        for (const Row& row : rows) {
            // findChild looks only among an object's descendants, so the form itself has to be
            // picked out by name. The QLatin1String makes this a comparison of characters, not of
            // pointers.
            QObject* object = row.name == QLatin1String("frmMain") ? &w->form : w->form.findChild<QObject*>(row.name);
            if (!object) {
                wrong << QStringLiteral("no object named %1").arg(row.name);
                // Observed takes a reference, so a missing object must be skipped here once it has
                // been noted.
                continue;
            }
            const QVariant actual = Observed(*object, row.property);
            if (actual != row.value)
                wrong << QStringLiteral("%1 %2 is %3, not %4")
                             .arg(row.name, row.property, Shown(actual), Shown(row.value));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void coordinateFieldsStartOnTheStartUpLineInTabOrder()
    {
        // Start (128, 256) and end (128, 128): a vertical line from the middle of the bottom row
        // up to the centre of the map.
        QCOMPARE(w->fieldTexts(), (QStringList{"128", "256", "128", "128"}));
        const char* names[] = {"edtX1", "edtY1", "edtX2", "edtY2"};
        // Compares three neighbouring pairs. Each field must be directly followed by the next, so
        // a focus widget slipped in between would fail the test.
        for (int i = 1; i < 4; ++i)
            QCOMPARE(w->field(names[i - 1])->nextInFocusChain(), w->field(names[i]));
    }

    void typingAdmitsDigitsOnly()
    {
        w->type("edtX1", "a-b.");
        // The rejected keys did not even replace the selection.
        QCOMPARE(w->field("edtX1")->text(), QStringLiteral("128"));
        // The selection must still cover the whole text, since the next keys rely on it to replace
        // 128.
        QCOMPARE(w->field("edtX1")->selectedText(), QStringLiteral("128"));
        // The 7 replaces the selected 128, the x is refused, and the 9 is appended, which gives
        // 79.
        QTest::keyClicks(w->field("edtX1"), "7x9");
        QCOMPARE(w->field("edtX1")->text(), QStringLiteral("79"));
        // Refused keys are dropped silently, with no error box.
        QVERIFY(w->errors.isEmpty());
    }

    void statusBarHasFourEmptyPanels()
    {
        QLabel* last = w->find<QLabel>("sbrMainPanel3");
        // The other three panels have fixed widths of 50, 50 and 60; this one has a minimum and
        // takes the rest of the bar, give or take 12 pixels at the right end.
        QVERIFY(last->width() >= 50);
        // The last panel runs to the right end of the bar.
        QVERIFY(last->geometry().right() >= w->form.statusBar()->width() - 12);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w->panel(i), QString());
    }

    // Black, with the overlay of the start-up line: the two crosses meet at (128, 256) and
    // cancel where they overlap, so the bottom row is inverted only at five pixels.
    void startUpMapIsBlackWithTheOverlay()
    {
        const Image& view = w->session().view();
        // Inverting a pixel twice restores it, so only pixels hit an odd number of times stay
        // white. Seen from column 128 these lie at -6, -5, 0, +4 and +5.
        const QList<int> inverted{122, 123, 128, 132, 133};
        for (int x = 0; x < 257; ++x)
            QCOMPARE(Pixels(view, x, 256), inverted.contains(x) ? TColor(0xFFFFFF) : clBlack);
        // The line runs up the middle column to (128, 129); its target is left out.
        QCOMPARE(Pixels(view, 128, 129), TColor(0xFFFFFF));
        QCOMPARE(Pixels(view, 128, 128), clBlack);
        QCOMPARE(Pixels(view, 0, 0), clBlack);
        // The pixels above are worked out by hand; this compares the whole view with the picture
        // computed from the window's state, and the next line compares the view with what the
        // widget has painted.
        QVERIFY(view == ExpectedView(w->ws()));
        QCOMPARE(OnScreen(w->map()), ToQImage(view));
    }

    // Only the lime marker line at x = 0 and the water line along the bottom row.
    void startUpGraphShowsMarkerAndWaterLines()
    {
        const Image& graph = w->session().graph();
        for (int y = 0; y < 257; ++y)
            for (int x = 0; x < 321; ++x) {
                // The water line is tested first because it lies over the marker where they cross:
                // (0, 256) has the water colour, and the marker keeps rows 0 to 255. The positions
                // follow from the sliders' start values, marker 0 at the left and water 256 at the
                // bottom.
                const TColor want = y == 256 ? clWaterLine : x == 0 ? clLime : clBlack;
                // A plain comparison, with QFAIL only on a difference, names the first wrong
                // pixel; the loop visits 321 x 257 = 82497 of them.
                if (Pixels(graph, x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("graph pixel (%1, %2)").arg(x).arg(y)));
            }
        QCOMPARE(OnScreen(w->graphArea()), ToQImage(graph));
    }

    void exitClosesTheWindow()
    {
        // The action's slots run inside trigger(), so the window must be hidden by the time it
        // returns. The Window object itself lives on until cleanup.
        w->item("itmExit")->trigger();
        QVERIFY(!w->form.isVisible());
        QVERIFY(w->errors.isEmpty());
    }

    void ctrlQClosesTheWindow()
    {
        // Qt hands a shortcut only to the active window, so the key press has to wait for
        // activation. Unlike the test above, this one goes through the keyboard and covers the
        // item's second shortcut.
        QApplication::setActiveWindow(&w->form);
        QVERIFY(QTest::qWaitForWindowActive(&w->form));
        QTest::keyClick(&w->form, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!w->form.isVisible());
    }

    // The icon drawn for the program, at each of its sizes, from square pictures that are not blank.
    void windowCarriesTheApplicationIcon()
    {
        const QIcon icon = w->form.windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        for (int side : {16, 32, 48, 256}) {
            // Checked before the picture is fetched, because QIcon may shrink a larger picture to
            // the size asked for, which would hide a missing one.
            QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
            const QImage picture = icon.pixmap(side).toImage();
            QCOMPARE(picture.size(), QSize(side, side));
            QVERIFY(picture.pixelColor(side / 2, side / 2).alpha() == 255); // drawn in the middle
            QVERIFY(picture.pixelColor(0, 0).alpha() == 0);                 // rounded corners
        }
    }

    // The box names the program with its version, says what it is and under which licence.
    void aboutBoxShowsVersionPurposeAndLicence()
    {
        // Declared before the timer, whose handler refers to them, so that they outlive it. The
        // texts are copied while the box is open, since it may be gone after trigger() returns.
        QString title, text;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // The box blocks trigger() in an event loop of its own, where this timer still fires.
            // A tick that finds no message box does nothing and the next one looks again; accept()
            // closes the box and lets the test go on.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                box->accept();
            }
        });
        // Must start before the trigger, as nothing after that line runs until the box is closed.
        poll.start(10);
        w->item("itmAbout")->trigger(); // returns once the box is closed
        QCOMPARE(title, QStringLiteral("About Velmora"));
        // Checking the form first gives the next line its meaning, because every text contains an
        // empty string. A name, digits, a dot and digits are required, as in "velmora 1.0"; more
        // may follow.
        QVERIFY(QRegularExpression(QStringLiteral("^velmora \\d+\\.\\d+")).match(VersionLine()).hasMatch());
        QVERIFY2(text.contains(VersionLine()), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("height map")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("licence")), qPrintable(text));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after the
// class because it needs the full definition of a Q_OBJECT class declared in a source file.
QTEST_MAIN(MainFormStartTest)
#include "MainFormStartTest.moc"
