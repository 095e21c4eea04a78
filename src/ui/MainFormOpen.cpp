// The open command and every way in to it: the dialog, the recent files, the command line, a drop.
#include "MainForm.h"

#include "Dialogs.h"
#include "ImageView.h"
#include "OpenWorker.h"
#include "ShownNames.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

namespace velmora {

QString DroppedFile(const QMimeData& data)
{
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

void TfrmMain::itmOpenClick()
{
    QString filter = history_.filter();
    QString path;
    {
        const FocusKept focus;
        path = openDialog_(this, history_.folder(), filter);
    }
    if (path.isEmpty())
        return;
    history_.ChoseFilter(filter);
    OpenFile(path);
}

void TfrmMain::OpenFile(const QString& path)
{
    // The dialog starts next time where this file is, whether or not it opens.
    history_.Tried(path);
    const std::string file = QFile::encodeName(path).toStdString();
    pgbOpen->setFormat(tr("Opening %1 \u2026 %p%").arg(QFileInfo(path).fileName()));
    auto read = [this, file, start = session_.ReadStart()](const FieldProgress& cancel) mutable -> std::function<void()> {
        auto map = std::make_shared<MapRead>(Session::ReadFor(std::move(start), file, &cancel));
        return [this, file, map] {
            const QString name = QFile::decodeName(QByteArray::fromStdString(file));
            session_.ShowOpened(file, std::move(*map), history_.UserScale(name));
        };
    };
    openWorker_->Start(path, std::move(read), [this, path](const std::function<void()>& apply) {
        Guarded([&] {
            apply();
            ShowOpened(path);
        });
    });
}

void TfrmMain::ShowOpenBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
    pgbOpen->setVisible(busy);
    escCancelOpen->setEnabled(busy);
}

// The widgets follow an open the session has completed.
void TfrmMain::ShowOpened(const QString& path)
{
    ShowView();
    ShowMarker();
    ShowGraph();
    StartField();
    const QString caption = ShownName(QFile::decodeName(QByteArray::fromStdString(session_.caption())));
    // Qt reads "[*]" in a title as its modified-document marker; doubled, it shows as typed.
    setWindowTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
    applicationTitle_ = caption;
    ShowWaterLabel();
    history_.Opened(path);
    mapPath_ = QFileInfo(path).absoluteFilePath();
    itmReload->setEnabled(true);
    ShowRecentFiles();
    ShowUnits();
}

void TfrmMain::OpenWhenIdle(const QString& path)
{
    firstPaint_->Run([this, path] { OpenFile(path); });
}

// The file the map came from, read again as the open command reads it: line, marker, water and
// options stay, the heights are the file's as it is now.
void TfrmMain::itmReloadClick()
{
    if (!mapPath_.isEmpty())
        OpenFile(mapPath_);
}

void TfrmMain::itmRecentClick(const QString& path)
{
    OpenFile(path);
}

void TfrmMain::itmClearRecentClick()
{
    history_.ClearRecentFiles();
    ShowRecentFiles();
}

// Only a drag that brings a local file is accepted, so the pointer shows whether a drop would open one.
void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && !DroppedFile(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// Ignored by the field, the drag goes on to the window.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
        if (data && !DroppedFile(*data).isEmpty()) {
            event->ignore();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const QString path = event->mimeData() ? DroppedFile(*event->mimeData()) : QString();
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    OpenWhenIdle(path);
}

// Most recent first, numbered for the keyboard; files that are gone stay listed but greyed out.
// A long path is shortened in the middle; its item's tooltip holds it whole.
void TfrmMain::ShowRecentFiles()
{
    const QStringList files = history_.recentFiles();
    const QFontMetrics metrics(itmRecent->font());
    for (int i = 0; i < OpenHistory::kRecentFiles; ++i) {
        QAction* item = itmRecentFiles[i];
        const bool used = i < files.size();
        item->setVisible(used);
        item->setData(used ? files[i] : QString());
        const QString shown = used ? MenuPath(files[i], metrics, RecentItemWidth(metrics)) : QString();
        item->setText(used ? QStringLiteral("&%1 %2").arg(i + 1).arg(shown) : QString());
        item->setToolTip(used ? ShownName(files[i]) : QString());
        item->setEnabled(used && QFileInfo(files[i]).isFile());
    }
    itmClearRecent->setEnabled(!files.isEmpty());
    itmRecent->menuAction()->setEnabled(!files.isEmpty());
}

} // namespace velmora
