// Dialogs over the window: where a message box appears, where the keyboard focus goes after
// one, and that a file given at start-up opens only after the window has painted.
#include "Dialogs.h"
#include "SaveDialogs.h"
#include "WindowHarness.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>

#include <memory>
#include <optional>

using namespace velmora;
using namespace velmora::test;

namespace {

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Where the next modal dialog showed (its frame in screen coordinates); it is then closed.
struct ModalWatch : QObject {
    std::optional<QRect> frame;
    QString text;
    ModalWatch() { startTimer(10); }
    void timerEvent(QTimerEvent*) override
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || frame || !modal->isVisible())
            return;
        frame = modal->frameGeometry();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text = box->text();
        static_cast<QDialog*>(modal)->reject();
    }
};

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
    TempFolder dir;

private slots:
    // The window away from the screen's corner, where a box placed by default would also land.
    void errorBoxIsCentredOnTheWindow()
    {
        Window w;
        w.form.move(300, 200);
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        w.form.setErrorBox(ShowErrorBox);
        ModalWatch watch;
        w.open(dir.filePath("missing.ter"));
        QTRY_VERIFY(watch.frame);
        QCOMPARE(watch.text, "Cannot open file " + dir.filePath("missing.ter") + ".");
        QVERIFY(w.form.frameGeometry().contains(watch.frame->center()));
        QVERIFY(qAbs(watch.frame->center().x() - w.form.frameGeometry().center().x()) <= 1);
        QVERIFY(qAbs(watch.frame->center().y() - w.form.frameGeometry().center().y()) <= 1);
    }

    // `velmora FILE`: the window paints first, then the file is read; a refusal box is centred too.
    void startUpFileOpensAfterTheFirstPaint()
    {
        TfrmMain form;
        PaintCounter counter;
        form.centralWidget()->installEventFilter(&counter);
        int paintsAtOpen = -1;
        form.setErrorBox([&](QWidget* parent, const QString& caption, const QString& text) {
            paintsAtOpen = counter.paints;
            ShowErrorBox(parent, caption, text);
        });
        form.move(250, 150);
        form.show();
        form.OpenWhenIdle(dir.filePath("missing.ter"));
        ModalWatch watch;
        QTRY_VERIFY(watch.frame);
        QVERIFY(paintsAtOpen > 0);
        QVERIFY(form.frameGeometry().contains(watch.frame->center()));
    }

    void startUpFileIsShownAfterThePaint()
    {
        const QString ramp = WriteRaw(dir, "ramp.raw", Ramp);
        TfrmMain form;
        PaintCounter counter;
        form.centralWidget()->installEventFilter(&counter);
        form.OpenWhenIdle(ramp);
        QTest::qWait(50);
        QCOMPARE(form.windowTitle(), QStringLiteral("Velmora")); // not shown, not painted: not yet read
        form.show();
        QTRY_COMPARE(form.windowTitle(), QStringLiteral("ramp.raw - Velmora"));
        QVERIFY(counter.paints > 0);
    }

    // The control that had the focus has it again after a dialog, also one that took it away.
    void focusReturnsAfterADialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("error box") << "itmOpen";
        QTest::newRow("open dialog cancelled") << "itmOpenCancel";
        QTest::newRow("save dialog") << "itmSaveProfile";
    }
    void focusReturnsAfterADialog()
    {
        QFETCH(QString, action);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QLineEdit* y2 = w.field("edtY2");
        y2->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), y2);
        // Each dialog stand-in moves the focus elsewhere, as a real dialog does.
        const auto takeFocus = [&] { w.field("edtX1")->setFocus(); };
        w.form.setErrorBox([&](QWidget*, const QString&, const QString&) { takeFocus(); });
        w.form.setSaveDialog([&](QWidget*, const QString&, const QString&, const QString&) {
            takeFocus();
            return QString();
        });
        w.form.setOpenDialog([&](QWidget*, const QString&, QString&) {
            takeFocus();
            return action == "itmOpen" ? dir.filePath("missing.ter") : QString();
        });
        w.item(action == "itmOpenCancel" ? "itmOpen" : qPrintable(action))->trigger();
        QTRY_COMPARE(QApplication::focusWidget(), y2);
        QTest::qWait(100); // the read of the missing file ends with the error box
        QCOMPARE(QApplication::focusWidget(), y2);
    }

    void filterSuffix_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("csv") << "CSV files (*.csv)" << "csv";
        QTest::newRow("several") << "TIFF (*.tif *.tiff)" << "tif";
        QTest::newRow("any name") << "All Files (*)" << QString();
    }
    void filterSuffix()
    {
        QFETCH(QString, filter);
        QTEST(FilterSuffix(filter), "suffix");
    }

    // Each save dialog suggests a name from the map and starts in the map's folder until an
    // export went elsewhere; images come in every format the writer has, PNG first.
    void saveDialogsSuggestNamesFromTheMap()
    {
        WindowSettings().clear();
        Window w;
        w.item("itmSaveProfile")->trigger();
        QCOMPARE(w.saveNames.last(), QDir::current().filePath("profile.csv")); // no map yet

        const QString ramp = WriteRaw(dir, "ramp.raw", Ramp);
        w.open(ramp);
        QTRY_COMPARE(w.form.windowTitle(), QStringLiteral("ramp.raw - Velmora"));
        const struct {
            const char* item;
            const char* name;
        } saves[] = {{"itmSaveProfile", "ramp-profile.csv"}, {"itmSaveGraph", "ramp-graph.png"},
                     {"itmSaveMap", "ramp-map.png"}};
        for (const auto& save : saves) {
            w.item(save.item)->trigger();
            QCOMPARE(w.saveNames.last(), dir.filePath(save.name));
        }
        QCOMPARE(w.saveFilters[1], QStringLiteral("CSV files (*.csv)"));
        const QStringList images = w.saveFilters[2].split(";;");
        QCOMPARE(images.first(), QStringLiteral("PNG images (*.png)"));
        QVERIFY2(images.contains("BMP images (*.bmp)") && images.contains("JPG images (*.jpg)"),
                 qPrintable(w.saveFilters[2]));
        QCOMPARE(images.count("PNG images (*.png)"), 1);
        QCOMPARE(w.saveFilters[3], w.saveFilters[2]);

        TempFolder other;
        w.saveAnswers << other.filePath("elsewhere.bmp");
        w.item("itmSaveMap")->trigger();
        QCOMPARE(w.errors, QStringList());
        QVERIFY(QFileInfo(other.filePath("elsewhere.bmp")).size() > 0);
        w.item("itmSaveGraph")->trigger();
        QCOMPARE(w.saveNames.last(), other.filePath("ramp-graph.png"));
    }

    // The real dialog: the chosen filter's suffix goes on a name that has none, not on one that has.
    void saveDialogAddsTheChosenFiltersSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("no suffix, first filter") << "plot" << QString();
        QTest::newRow("no suffix, BMP chosen") << "plot" << "BMP images (*.bmp)";
        QTest::newRow("own suffix") << "plot.jpg" << "BMP images (*.bmp)";
    }
    void saveDialogAddsTheChosenFiltersSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        Window w;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            if (!chosen.isEmpty()) {
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                if (!types)
                    qFatal("the file dialog has no file type box");
                // As a user's choice: the dialog follows the box's activation, not its index.
                types->setCurrentIndex(types->findText(chosen));
                emit types->activated(types->currentIndex());
                emit types->textActivated(types->currentText());
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                qFatal("the file dialog has no file name field");
            name->setText(dir.filePath(typed));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll.start(10);
        const QString path = ShowSaveDialog(&w.form, "Save Graph Image", ImageFilters().join(";;"),
                                            dir.filePath("ramp-graph.png"));
        const QString expected = typed.contains('.') ? typed
                                 : chosen.isEmpty()  ? typed + ".png"
                                                     : typed + "." + FilterSuffix(chosen);
        QCOMPARE(path, dir.filePath(expected));
    }

    // Nothing chosen before: the dialog starts with every height map shown.
    void openDialogStartsWithAllHeightMaps()
    {
        Window w;
        QString selected;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            selected = dialog->selectedNameFilter();
            dialog->reject();
        });
        poll.start(10);
        QString filter;
        QCOMPARE(ShowOpenDialog(&w.form, dir.path(), filter), QString());
        QCOMPARE(selected, OpenFilters().first());
        QVERIFY(selected.startsWith("All height maps (*.ter *.bmp *.raw *.png "));
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
