#include "MainForm.h"

#include "ImageView.h"
#include "ThinTrackBar.h"
#include "model/Error.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <memory>

namespace velmora {

QString ShowOpenDialog(QWidget* parent)
{
    // "All Files" matches every name, with or without a dot, as "*.*" does on Windows.
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Open Elevation Map"), QString(),
        QStringLiteral("Terragen (*.ter);;Windows Bitmaps (*.bmp);;Raw 8-bit (*.raw);;PNG height maps (*.png);;"
                       "16-bit raw (*.r16);;All Files (*)"));
}

void ShowErrorBox(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox::critical(parent, caption, text, QMessageBox::Ok);
}

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent), openDialog_(ShowOpenDialog), errorBox_(ShowErrorBox)
{
    CreateControls();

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
    ShowMarker();
    ShowLineFields();
    ShowWaterLabel();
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
    connect(pbxSlope, &ImageView::painting, this, &TfrmMain::pbxSlopePaint);
    // Each field's connection carries the end of the line its pair moves.
    const std::pair<QLineEdit*, LineEnd> fields[] = {
        {edtX1, LineEnd::Start}, {edtY1, LineEnd::Start}, {edtX2, LineEnd::End}, {edtY2, LineEnd::End}};
    for (const auto& [field, end] : fields)
        connect(field, &QLineEdit::textChanged, this, [this, sender = field, end = end] { edtPosChange(sender, end); });
    connect(trkMarker, &ThinTrackBar::scrolled, this, &TfrmMain::trkMarkerChange);
    connect(trkWater, &ThinTrackBar::scrolled, this, &TfrmMain::trkWaterChange);
    connect(tmrWaterDelay, &QTimer::timeout, this, &TfrmMain::tmrWaterDelayTimer);
    connect(itmOpen, &QAction::triggered, this, &TfrmMain::itmOpenClick);
    connect(itmExit, &QAction::triggered, this, &TfrmMain::itmExitClick);
    connect(itmRelief, &QAction::triggered, this, &TfrmMain::itmReliefClick);
    connect(itmWater, &QAction::triggered, this, &TfrmMain::itmWaterClick);
    connect(itmScaledWater, &QAction::triggered, this, &TfrmMain::itmScaledWaterClick);
}

void TfrmMain::itmOpenClick()
{
    Guarded([&] {
        const QString path = openDialog_(this);
        if (path.isEmpty())
            return;
        session_.Open(QFile::encodeName(path).toStdString());
        ShowView();
        ShowMarker();
        ShowGraph();
        const QString caption = QFile::decodeName(QByteArray::fromStdString(session_.caption()));
        // Qt reads "[*]" in a title as its modified-document marker; doubled, it shows as typed.
        setWindowTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
        applicationTitle_ = caption;
        ShowWaterLabel();
    });
}

void TfrmMain::itmExitClick()
{
    close();
}

// The graph area repaints by drawing the graph again, which also rewrites the fields: a line
// typed into them shows in the graph at its next repaint.
void TfrmMain::pbxSlopePaint()
{
    Guarded([&] {
        session_.DrawGraph();
        ShowLineFields();
    });
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

// The images themselves are freed with the session when the window goes.
void TfrmMain::FormClose()
{
    tmrWaterDelay->stop();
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
    errorBox_(this, applicationTitle_, QString::fromStdString(ShownMessage(message)));
}

void TfrmMain::ShowView()
{
    pbxHeightmap->update();
}

void TfrmMain::ShowGraph()
{
    ShowLineFields();
    pbxSlope->update();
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
