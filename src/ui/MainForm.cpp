#include "MainForm.h"

#include "CommandLine.h"
#include "Dialogs.h"
#include "ImageView.h"
#include "OpenWorker.h"
#include "ProfileChart.h"
#include "ThinTrackBar.h"
#include "model/Error.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QWindowStateChangeEvent>

#include <memory>

namespace velmora {

void ShowErrorBox(QWidget* parent, const QString& caption, const QString& text)
{
    CentredMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent), openDialog_(ShowOpenDialog), errorBox_(ShowErrorBox), saveDialog_(ShowSaveDialog)
{
    CreateControls();
    firstPaint_ = new FirstPaintGate(centralWidget());
    setAcceptDrops(true);
    // A file dragged over a coordinate field is the window's to open, not text for the field.
    for (QLineEdit* field : {edtX1, edtY1, edtX2, edtY2})
        field->installEventFilter(this);

    tmrWaterDelay = new QTimer(this);
    tmrWaterDelay->setObjectName("tmrWaterDelay");
    tmrWaterDelay->setSingleShot(true);
    tmrWaterDelay->setInterval(250);
    // The default coarse timer may fire up to 5 % early.
    tmrWaterDelay->setTimerType(Qt::PreciseTimer);

    FormCreate();
}

// The members go before the base class deletes the child widgets, so without these steps the
// session would go first while the views still refer to its images and the application could
// still notify a half-destroyed window.
TfrmMain::~TfrmMain()
{
    // The application outlives the window: its notifications stop before anything here goes.
    disconnect(appStateChanged_);
    // The views and everything else in the client area go while the session still exists.
    const std::unique_ptr<QWidget> client(takeCentralWidget());
}

// The workspace part of start-up (images, line, relief, composition, view) ran in the
// session's constructor; what is left is to connect the handlers and show the start-up state.
void TfrmMain::FormCreate()
{
    WireEvents();
    WireUnits();
    ShowMarker();
    ShowLineFields();
    ShowWaterLabel();
    ShowRecentFiles();
}

void TfrmMain::WireEvents()
{
    appStateChanged_ = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                               [this](Qt::ApplicationState state) {
                                   if (state != Qt::ApplicationActive)
                                       AppDeactivate();
                               });
    connect(pbxHeightmap, &ImageView::pressed, this, &TfrmMain::pbxHeightmapMouseDown);
    connect(pbxHeightmap, &ImageView::moved, this, &TfrmMain::pbxHeightmapMouseMove);
    connect(pbxHeightmap, &ImageView::released, this, &TfrmMain::pbxHeightmapMouseUp);
    // Each field's connection carries the end of the line its pair moves.
    const std::pair<QLineEdit*, LineEnd> fields[] = {
        {edtX1, LineEnd::Start}, {edtY1, LineEnd::Start}, {edtX2, LineEnd::End}, {edtY2, LineEnd::End}};
    for (const auto& [field, end] : fields)
        connect(field, &QLineEdit::textChanged, this, [this, sender = field, end = end] { edtPosChange(sender, end); });
    connect(trkMarker, &ThinTrackBar::scrolled, this, &TfrmMain::trkMarkerChange);
    connect(trkWater, &ThinTrackBar::scrolled, this, &TfrmMain::trkWaterChange);
    connect(tmrWaterDelay, &QTimer::timeout, this, &TfrmMain::tmrWaterDelayTimer);
    connect(itmOpen, &QAction::triggered, this, &TfrmMain::itmOpenClick);
    connect(itmReload, &QAction::triggered, this, &TfrmMain::itmReloadClick);
    connect(openWorker_, &OpenWorker::busyChanged, this, &TfrmMain::ShowOpenBusy);
    connect(openWorker_, &OpenWorker::progress, pgbOpen, &QProgressBar::setValue);
    connect(escCancelOpen, &QShortcut::activated, openWorker_, &OpenWorker::Cancel);
    for (QAction* item : itmRecentFiles)
        connect(item, &QAction::triggered, this, [this, item] { itmRecentClick(item->data().toString()); });
    // A file may have gone since the list was last shown.
    connect(itmRecent, &QMenu::aboutToShow, this, &TfrmMain::ShowRecentFiles);
    connect(itmClearRecent, &QAction::triggered, this, &TfrmMain::itmClearRecentClick);
    connect(itmExit, &QAction::triggered, this, &TfrmMain::itmExitClick);
    connect(itmAbout, &QAction::triggered, this, &TfrmMain::itmAboutClick);
    connect(itmRelief, &QAction::triggered, this, &TfrmMain::itmReliefClick);
    connect(itmWater, &QAction::triggered, this, &TfrmMain::itmWaterClick);
    connect(itmScaledWater, &QAction::triggered, this, &TfrmMain::itmScaledWaterClick);
    connect(pbxSlope, &QWidget::customContextMenuRequested, this, &TfrmMain::pbxSlopeContextMenu);
    connect(pbxSlope, &ImageView::pressed, this, &TfrmMain::pbxSlopeMouseDown);
    connect(pbxSlope, &ImageView::moved, this, &TfrmMain::pbxSlopeMouseMove);
    connect(pbxSlope, &ImageView::left, this, &TfrmMain::pbxSlopeLeave);
    connect(itmCopyProfile, &QAction::triggered, this, &TfrmMain::itmCopyProfileClick);
    connect(itmSaveProfile, &QAction::triggered, this, &TfrmMain::itmSaveProfileClick);
    connect(itmSaveGraph, &QAction::triggered, this, &TfrmMain::itmSaveGraphClick);
    connect(itmSaveMap, &QAction::triggered, this, &TfrmMain::itmSaveMapClick);
    connect(tmrField, &QTimer::timeout, this, &TfrmMain::tmrFieldTimer);
    connect(chtProfile, &ProfileChart::clicked, this, &TfrmMain::chtProfileClick);
    connect(chtProfile->saveDataAction(), &QAction::triggered, this, &TfrmMain::itmSaveProfileDataClick);
    connect(chtProfile->saveImageAction(), &QAction::triggered, this, &TfrmMain::itmSaveChartImageClick);
}

void TfrmMain::itmExitClick()
{
    close();
}

void TfrmMain::itmAboutClick()
{
    const FocusKept focus;
    CentredMessageBox box(QMessageBox::NoIcon, QStringLiteral("About Velmora"),
                    QStringLiteral("<p><b>%1</b></p>"
                                   "<p>Shows a terrain height map with relief shading and a water level, "
                                   "and draws the height profile along a line laid across it.</p>"
                                   "<p>Released under the MIT licence.</p>")
                        .arg(VersionLine().toHtmlEscaped()),
                    QMessageBox::Ok, this);
    box.setIconPixmap(windowIcon().pixmap(64));
    box.exec();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

// The images themselves are freed with the session when the window goes.
void TfrmMain::FormClose()
{
    history_.SetGeometry(saveGeometry());
    openWorker_->Cancel(); // a read still under way is dropped, and the busy pointer goes
    tmrWaterDelay->stop();
    tmrField->stop();
    ReleaseDrag();
}

// Minimising or restoring puts the start-up title back on the taskbar; the caption keeps the file.
void TfrmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if ((old ^ windowState()) & Qt::WindowMinimized)
            applicationTitle_ = startTitle_;
    }
    QMainWindow::changeEvent(event);
}

void TfrmMain::ShowError(const std::string& message)
{
    const FocusKept focus;
    errorBox_(this, applicationTitle_, QString::fromStdString(ShownMessage(message)));
}

void TfrmMain::ShowView()
{
    pbxHeightmap->imageChanged();
}

void TfrmMain::ShowGraph()
{
    ShowLineFields();
    pbxSlope->imageChanged();
}

// The fields as the last graph redraw wrote them, without running their change handler.
// A field that already holds its text is left alone, so its cursor stays where it was.
void TfrmMain::ShowLineFields()
{
    const LineFields& f = session_.fields();
    const std::pair<QLineEdit*, int> values[] = {{edtX1, f.x1}, {edtY1, f.y1}, {edtX2, f.x2}, {edtY2, f.y2}};
    for (const auto& [field, value] : values) {
        const QString text = QString::number(value);
        if (field->text() != text) {
            const QSignalBlocker blocker(field);
            field->setText(text);
        }
    }
}

void TfrmMain::ShowMarker()
{
    const QSignalBlocker blocker(trkMarker);
    trkMarker->setMaximum(session_.workspace().Marker.M);
    trkMarker->setValue(session_.workspace().Marker.P);
}

} // namespace velmora
