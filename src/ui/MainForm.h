#pragma once

#include "OpenHistory.h"
#include "model/Error.h"
#include "session/Session.h"

#include <QMainWindow>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QProgressBar;
class QShortcut;
class QTimer;

namespace velmora {

class FirstPaintGate;
class ImageView;
class OpenWorker;
class ProfileChart;
class TerrainInfoDialog;
class ThinTrackBar;

// The one window: map view with its coordinate fields, slope graph with the marker and water
// sliders, menu and status bar. Each handler calls the session and then mirrors the result
// onto the widgets; no rule of the core is repeated here.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Asks for a file to open, starting in `folder` (empty: wherever the dialog likes) with the
    // entry `filter` of its filter list chosen (empty: the first); an empty path means the user
    // cancelled. On a choice, `filter` holds the entry the user chose.
    using OpenDialog = std::function<QString(QWidget* parent, const QString& folder, QString& filter)>;
    // Asks where to save a file: dialog title, filter and suggested file name; an empty path
    // means the user cancelled. The dialog asks before a chosen file is overwritten.
    using SaveDialog = std::function<QString(QWidget* parent, const QString& title, const QString& filter,
                                             const QString& name)>;
    // Shows a failure: caption (the application title) and the text with its final period.
    using ErrorBox = std::function<void(QWidget* parent, const QString& caption, const QString& text)>;

    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    void setOpenDialog(OpenDialog dialog) { openDialog_ = std::move(dialog); }
    void setErrorBox(ErrorBox box) { errorBox_ = std::move(box); }
    void setSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }

    // The open command on a path that came from elsewhere than the dialog (the command line, a
    // drop), run once the window has painted and the event loop is idle: a refusal box then
    // shows over the window, and a drag source is not held up by it.
    void OpenWhenIdle(const QString& path);

    const Session& session() const { return session_; }
    // The taskbar text: "Velmora", or the caption the last open command set.
    const QString& applicationTitle() const { return applicationTitle_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction: the layout (MainFormLayout.cpp), then the start-up steps.
    void CreateControls();
    void CreateMenu();
    void CreateHeightmapPanel();
    void CreateSlopeGraphPanel();
    void CreateProfilePanel();
    void CreateStatusBar();
    void DescribeControls(); // MainFormKeyboard.cpp
    void CreateViewMenu();   // MainFormView.cpp
    void LayOutAtZoom(int zoom);
    void SetZoom(int zoom);
    void FitMinimumSize();
    void itmShowChartClick(bool shown);
    void RestoreView();
    void FormCreate();
    void WireEvents();
    void FormClose();

    // Handlers, named after their control and event.
    void itmOpenClick();
    void itmRecentClick(const QString& path);
    void itmClearRecentClick();
    void itmReloadClick();
    void itmExitClick();
    void itmAboutClick();
    void pbxHeightmapMouseDown(Qt::MouseButton button, QPoint at);   // MainFormLine.cpp
    void pbxHeightmapMouseMove(QPoint at);
    void pbxHeightmapMouseUp(Qt::MouseButton button);
    void AppDeactivate();
    void edtPosChange(QLineEdit* sender, LineEnd end);
    void TypedLineDrawn();
    void trkMarkerChange();
    void trkWaterChange();                                          // MainFormWater.cpp
    void tmrWaterDelayTimer();
    void itmReliefClick(bool checked);
    void itmWaterClick(bool checked);
    void itmScaledWaterClick(bool checked);
    void pbxSlopeContextMenu(QPoint at);                            // MainFormProfile.cpp
    void pbxSlopeMouseDown(Qt::MouseButton button, QPoint at);
    void pbxSlopeMouseMove(QPoint at);
    void pbxSlopeLeave();
    void itmCopyProfileClick();
    void itmSaveProfileClick();
    void itmSaveGraphClick();
    void itmSaveMapClick();
    void itmInfoClick();                                            // MainFormUnits.cpp
    void itmMetreClick();
    void itmTerUnitsClick();
    void ApplyUserScale(const QString& h, const QString& v, const QString& offset);
    void chtProfileClick(double distance);                          // MainFormChart.cpp
    void tmrFieldTimer();
    void itmSaveProfileDataClick();
    void itmSaveChartImageClick();
    // Asks for a path, starting in the last export folder with "<map name>-<what>" suggested,
    // and, when the user chose one, writes the file there with `write`.
    void SaveAs(const QString& title, const QStringList& filters, const QString& what,
                const std::function<void(const std::string& path)>& write);

    // Every way in to the open command ends here: the dialog, the recent list, the command line, a
    // drop. The read runs on the open worker; the remaining steps follow on this thread.
    void OpenFile(const QString& path);
    void ShowOpenBusy(bool busy);
    void ShowOpened(const QString& path);
    // While the height field loads, its progress in the status bar once it has taken half a
    // second; once it is there, the texts that wait for it; when it failed, why.
    void ShowFieldLoad();
    void ShowFieldError();
    void WireUnits();

    // Mirroring the session onto the widgets.
    void ShowRecentFiles();
    void ShowView();
    void ShowGraph();
    void ShowLineFields();
    void ShowMarker();
    void ShowChart();
    void StartField();
    void ShowReadout(Point at);
    void ShowWaterLabel();
    void ShowUnits(); // the units menu, and every text in the unit chosen
    void ReleaseDrag();

    // Runs a handler body; an escaping failure stops it and is shown, and the program goes on.
    template <class Body>
    void Guarded(Body&& body)
    {
        try {
            body();
        } catch (const std::exception& e) {
            ShowError(MessageOf(e));
        }
    }
    void ShowError(const std::string& message);

    // Destroyed after the views that show its images: see ~TfrmMain.
    Session session_;
    QMetaObject::Connection appStateChanged_;
    const QString startTitle_ = QString::fromUtf8(kApplicationTitle);
    QString applicationTitle_ = startTitle_;
    OpenDialog openDialog_;
    ErrorBox errorBox_;
    SaveDialog saveDialog_;
    OpenHistory history_;
    QString mapPath_; // the file the map was last opened from; empty before the first open

    // Widgets, owned by their Qt parents.
    ImageView* pbxHeightmap = nullptr;
    ImageView* pbxSlope = nullptr;
    QWidget* pnlControls = nullptr; // every control above the profile panel, at fixed places
    ProfileChart* chtProfile = nullptr;
    QTimer* tmrField = nullptr; // polls the height field's load
    QLineEdit* edtX1 = nullptr;
    QLineEdit* edtY1 = nullptr;
    QLineEdit* edtX2 = nullptr;
    QLineEdit* edtY2 = nullptr;
    ThinTrackBar* trkMarker = nullptr;
    ThinTrackBar* trkWater = nullptr;
    QLabel* lblWater = nullptr;
    QLabel* sbrPanels[4] = {};
    QAction* itmOpen = nullptr;
    QAction* itmReload = nullptr;
    QAction* itmZoomIn = nullptr;
    QAction* itmZoomOut = nullptr;
    QAction* itmActualSize = nullptr;
    QAction* itmShowChart = nullptr;
    int zoom_ = 1;                // the map view's and the slope graph's, 1 to 4
    int chartMinimumHeight_ = 0;  // the least height of the profile chart's row
    QMenu* itmRecent = nullptr;
    QAction* itmRecentFiles[OpenHistory::kRecentFiles] = {};
    QAction* itmClearRecent = nullptr;
    QAction* itmExit = nullptr;
    QAction* itmAbout = nullptr;
    QAction* itmRelief = nullptr;
    QAction* itmWater = nullptr;
    QAction* itmScaledWater = nullptr;
    QAction* itmInfo = nullptr;
    QAction* itmMetre = nullptr;
    QAction* itmTerUnits = nullptr;
    TerrainInfoDialog* dlgInfo = nullptr; // made when first asked for
    QProgressBar* pgbField = nullptr;    // in the status bar while the field loads, after 0.5 s
    QLabel* lblFieldError = nullptr;     // in the status bar while the field load stands failed
    std::optional<Point> readoutAt_;     // where the status bar's readout was last taken
    QTimer* tmrWaterDelay = nullptr;
    QMenu* mnuGraph = nullptr; // the graph area's context menu
    OpenWorker* openWorker_ = nullptr;
    FirstPaintGate* firstPaint_ = nullptr;
    QProgressBar* pgbOpen = nullptr; // in the status bar while a read runs in the background
    QShortcut* escCancelOpen = nullptr;
    QAction* itmCopyProfile = nullptr;
    QAction* itmSaveProfile = nullptr;
    QAction* itmSaveGraph = nullptr;
    QAction* itmSaveMap = nullptr;
};

// The samples under the line as CSV in the unit chosen (MainFormUnits.cpp), and one sample's
// height as the graph's tooltip shows it.
std::string ProfileCsvInUnits(const Session& session);
std::string SampleHeightText(const Session& session, const ProfileSample& sample);

// The open dialog of the window: existing files of the kinds Velmora reads, or any file.
QString ShowOpenDialog(QWidget* parent, const QString& folder, QString& filter);

// The local file a drop brings: the first one when it holds several, empty when it holds none.
QString DroppedFile(const QMimeData& data);

// The save dialog of the window: asks before it lets the user choose an existing file.
QString ShowSaveDialog(QWidget* parent, const QString& title, const QString& filter, const QString& name);

// The error box of the window: a critical message box with an OK button.
void ShowErrorBox(QWidget* parent, const QString& caption, const QString& text);

} // namespace velmora
