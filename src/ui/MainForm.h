#pragma once

#include "session/Session.h"

#include <QMainWindow>
#include <QString>

#include <exception>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QTimer;

namespace velmora {

class ImageView;
class ThinTrackBar;

// The one window: map view with its coordinate fields, slope graph with the marker and water
// sliders, menu and status bar. Each handler calls the session and then mirrors the result
// onto the widgets; no rule of the core is repeated here.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Asks for a file to open; an empty path means the user cancelled.
    using OpenDialog = std::function<QString(QWidget* parent)>;
    // Shows a failure: caption (the application title) and the text with its final period.
    using ErrorBox = std::function<void(QWidget* parent, const QString& caption, const QString& text)>;

    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    void setOpenDialog(OpenDialog dialog) { openDialog_ = std::move(dialog); }
    void setErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

    const Session& session() const { return session_; }
    // The taskbar text: "Velmora", or the caption the last open command set.
    const QString& applicationTitle() const { return applicationTitle_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Construction: the layout (MainFormLayout.cpp), then the start-up steps.
    void CreateControls();
    void CreateMenu();
    void CreateHeightmapPanel();
    void CreateSlopeGraphPanel();
    void CreateStatusBar();
    void FormCreate();
    void WireEvents();
    void FormClose();

    // Handlers, named after their control and event.
    void itmOpenClick();
    void itmExitClick();
    void pbxSlopePaint();
    void pbxHeightmapMouseDown(Qt::MouseButton button, QPoint at);   // MainFormLine.cpp
    void pbxHeightmapMouseMove(QPoint at);
    void pbxHeightmapMouseUp(Qt::MouseButton button);
    void AppDeactivate();
    void edtPosChange(QLineEdit* sender, LineEnd end);
    void trkMarkerChange();
    void trkWaterChange();                                          // MainFormWater.cpp
    void tmrWaterDelayTimer();
    void itmReliefClick(bool checked);
    void itmWaterClick(bool checked);
    void itmScaledWaterClick(bool checked);

    // Mirroring the session onto the widgets.
    void ShowView();
    void ShowGraph();
    void ShowLineFields();
    void ShowMarker();
    void ShowReadout(Point at);
    void ShowWaterLabel();
    void ReleaseDrag();

    // Runs a handler body; an escaping failure stops it and is shown, and the program goes on.
    template <class Body>
    void Guarded(Body&& body)
    {
        try {
            body();
        } catch (const std::exception& e) {
            ShowError(e.what());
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

    // Widgets, owned by their Qt parents.
    ImageView* pbxHeightmap = nullptr;
    ImageView* pbxSlope = nullptr;
    QLineEdit* edtX1 = nullptr;
    QLineEdit* edtY1 = nullptr;
    QLineEdit* edtX2 = nullptr;
    QLineEdit* edtY2 = nullptr;
    ThinTrackBar* trkMarker = nullptr;
    ThinTrackBar* trkWater = nullptr;
    QLabel* lblWater = nullptr;
    QLabel* sbrPanels[4] = {};
    QAction* itmOpen = nullptr;
    QAction* itmExit = nullptr;
    QAction* itmRelief = nullptr;
    QAction* itmWater = nullptr;
    QAction* itmScaledWater = nullptr;
    QTimer* tmrWaterDelay = nullptr;
};

// The open dialog of the window: existing files of the four kinds Velmora reads.
QString ShowOpenDialog(QWidget* parent);

// The error box of the window: a critical message box with an OK button.
void ShowErrorBox(QWidget* parent, const QString& caption, const QString& text);

} // namespace velmora
