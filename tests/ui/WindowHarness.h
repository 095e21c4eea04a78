#pragma once

#include "ImageView.h"
#include "MainForm.h"
#include "SettingsFile.h"
#include "ThinTrackBar.h"
#include "model/Image.h"
#include "profile/Overlay.h"
#include "support/Fixtures.h"
#include "support/HeightMapFiles.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace velmora::test {

// The tests' temporary folder, with paths as Qt strings for the widget tests.
class TempFolder : public TempDir {
public:
    TempFolder() : TempDir("ui") {}
    QString path() const { return QFile::decodeName(TempDir::path().c_str()); }
    QString filePath(const QString& name) const { return path() + u'/' + name; }
};

// The window keeps its settings in a folder of the test program's own, never in the user's;
// it lasts as long as the application object. Tests that depend on settings clear them first.
inline void UseTemporarySettings()
{
    struct Folder : QObject {
        using QObject::QObject;
        TempFolder dir;
    };
    auto* folder = new Folder(QCoreApplication::instance());
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder->dir.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder->dir.path());
}

// The window's settings as the window keeps them.
inline QSettings WindowSettings()
{
    return QSettings(SettingsFilePath(), QSettings::IniFormat);
}
Q_COREAPP_STARTUP_FUNCTION(UseTemporarySettings)

// The real main window with its open and save dialogs and error box replaced: the dialog answers with
// the queued paths (an empty one cancels), choosing the queued filters while any are left, and
// records where it started; the error box records what it would show.
struct Window {
    TfrmMain form;
    QStringList dialogAnswers;
    QStringList dialogFilterChoices;
    int dialogShown = 0;
    QStringList dialogFolders;
    QStringList dialogFilters;
    QStringList errors;
    QStringList errorCaptions;
    QStringList saveAnswers; // the save dialog's answers in turn; none left cancels
    QStringList saveTitles;  // the titles it was shown with
    QStringList saveFilters; // ... the filters
    QStringList saveNames;   // ... and the names it suggested

    Window()
    {
        form.setSaveDialog([this](QWidget*, const QString& title, const QString& filter, const QString& name) {
            saveTitles << title;
            saveFilters << filter;
            saveNames << name;
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        });
        form.setOpenDialog([this](QWidget*, const QString& folder, QString& filter) {
            ++dialogShown;
            dialogFolders << folder;
            dialogFilters << filter;
            const QString path = dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
            if (!path.isEmpty() && !dialogFilterChoices.isEmpty())
                filter = dialogFilterChoices.takeFirst();
            return path;
        });
        form.setErrorBox([this](QWidget*, const QString& caption, const QString& text) {
            errorCaptions << caption;
            errors << text;
        });
        form.show();
    }

    template <class T = QWidget>
    T* find(const char* name) const
    {
        T* child = form.findChild<T*>(name);
        if (!child)
            qFatal("no child named %s", name);
        return child;
    }

    QWidget* map() const { return find("pbxHeightmap"); }
    QWidget* graphArea() const { return find("pbxSlope"); }
    QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
    ThinTrackBar* slider(const char* name) const { return find<ThinTrackBar>(name); }
    QAction* item(const char* name) const { return find<QAction>(name); }
    QString panel(int i) const { return find<QLabel>(qPrintable(QStringLiteral("sbrMainPanel%1").arg(i)))->text(); }
    QString waterLabel() const { return find<QLabel>("lblWater")->text(); }
    QTimer* waterDelay() const { return find<QTimer>("tmrWaterDelay"); }

    QStringList fieldTexts() const
    {
        return {field("edtX1")->text(), field("edtY1")->text(), field("edtX2")->text(), field("edtY2")->text()};
    }

    const Session& session() const { return form.session(); }
    const Workspace& ws() const { return form.session().workspace(); }

    void open(const QString& path)
    {
        dialogAnswers << path;
        item("itmOpen")->trigger();
    }

    // Replaces a field's text by typing it, as a user who selected everything first.
    void type(const char* name, const QString& keys)
    {
        QLineEdit* f = field(name);
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, keys);
    }
};

inline QString Fixture(const QString& relative)
{
    return QStringLiteral(VELMORA_FIXTURES_DIR "/") + relative;
}

// Skips the test, or the row, when `path` lies among the fixtures and they are absent.
#define VELMORA_QT_NEED_FIXTURE(path)                                                              \
    do {                                                                                           \
        if ((path).startsWith(QStringLiteral(VELMORA_FIXTURES_DIR)) && !::velmora::test::HaveFixtures()) \
            QSKIP(::velmora::test::NoFixturesReason().c_str());                                    \
    } while (false)

inline QString WriteFile(const TempFolder& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A 257 x 257 raw height map whose level at (x, y) is levelAt(x, y), written into dir.
inline QString WriteRaw(const TempFolder& dir, const QString& name, const std::function<int(int, int)>& levelAt)
{
    return QFile::decodeName(WriteRawMap(dir, QFile::encodeName(name).toStdString(), levelAt).c_str());
}

// A Terragen file of xpts x ypts samples laid out as the tools write it, written into dir.
inline QString WriteTerrain(const TempFolder& dir, const QString& name, int xpts, int ypts, int heightScale,
                            int baseHeight, const std::function<int(int, int)>& sampleAt)
{
    return QFile::decodeName(WriteTerragen(dir, QFile::encodeName(name).toStdString(),
                                           {.xpts = xpts, .ypts = ypts, .sample = sampleAt,
                                            .heightScale = heightScale, .baseHeight = baseHeight})
                                 .c_str());
}

// What the map view must show for a workspace: its display image with the overlay drawn once.
inline Image ExpectedView(const Workspace& ws)
{
    Image view(kMapSize, kMapSize);
    pbxHeightmapPaint(ws, view);
    return view;
}

// The mouse moving over a widget with no button down. Qt Test would move the real pointer,
// which reaches whichever window lies under it; this goes to the widget itself.
inline void Hover(QWidget* widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// A mouse event at a device pixel of a widget, delivered through its window as the platform
// delivers it: at a device pixel ratio above 1 the position falls between whole pixels.
inline void SendAtDevicePixel(QWidget* widget, QEvent::Type type, QPoint device, Qt::MouseButton button,
                              Qt::MouseButtons buttons)
{
    const QPointF local = QPointF(device) / widget->devicePixelRatioF();
    QWidget* top = widget->window();
    QMouseEvent event(type, widget->mapTo(top, local), widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(top->windowHandle(), &event);
}

// What a drawing area shows on the screen, as our own image type's Qt twin.
inline QImage OnScreen(QWidget* area)
{
    return area->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A number as the window shows it, with the regional decimal separator.
inline QString Regional(QString number)
{
    return number.replace(u'.', QLocale::system().decimalPoint());
}

} // namespace velmora::test
