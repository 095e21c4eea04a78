// The window's layout: controls, menu and status bar.
#include "MainForm.h"

#include "DigitKeyFilter.h"
#include "ImageView.h"
#include "OpenWorker.h"
#include "ProfileChart.h"
#include "ThinTrackBar.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int kClientWidth = 686;
constexpr int kClientHeight = 355;
constexpr int kStatusBarHeight = 19;
// The profile panel below the controls: its height at start-up and the least it shrinks to.
constexpr int kProfileHeight = 280;
constexpr int kProfileMinimumHeight = 180;

QLabel* StaticText(QWidget* parent, const char* name, const QString& text, QRect bounds)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(bounds);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFrame* Panel(QWidget* parent, const char* name, QRect bounds)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(bounds);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    return panel;
}

QLineEdit* CoordinateField(QWidget* parent, const char* name, const QString& text, QPoint at,
                           QObject* keyFilter)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setGeometry(QRect(at, QSize(33, 21)));
    field->setMaxLength(3);
    field->installEventFilter(keyFilter);
    return field;
}

// The application's icon at every size drawn for it, built into the program.
QIcon AppIcon()
{
    QIcon icon;
    for (const QFileInfo& size : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        icon.addFile(size.filePath());
    return icon;
}

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

QAction* Option(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* item = MenuItem(menu, name, caption, shortcut);
    item->setCheckable(true);
    item->setChecked(true);
    return item;
}

} // namespace

// Window, controls and menu as the user sees them; positions are within each parent.
void TfrmMain::CreateControls()
{
    setObjectName("frmMain");
    setWindowTitle(startTitle_);
    setWindowIcon(AppIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);

    // The controls keep their places and sizes in a fixed area at the top left; the profile
    // panel below takes whatever room the window gains.
    auto* body = new QWidget(this);
    body->setObjectName("frmMainBody");
    setCentralWidget(body);
    auto* client = new QWidget(body);
    client->setObjectName("frmMainClient");
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    pnlControls = client;

    CreateMenu();
    auto* bvlMenu = new QFrame(client);
    bvlMenu->setObjectName("bvlMenu");
    bvlMenu->setGeometry(0, 0, kClientWidth, 9);
    bvlMenu->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    StaticText(client, "lblHeightmap", "Height Map - left button sets line start, right button sets end.",
               QRect(8, 4, 241, 29));
    StaticText(client, "lblHeightgraph",
               "Slope Graph - green line is marker position, blue line is water level.  "
               "Use the sliders to adjust water and marker position.",
               QRect(288, 4, 361, 29));
    CreateHeightmapPanel();
    CreateSlopeGraphPanel();
    CreateProfilePanel();
    CreateStatusBar();
    DescribeControls();

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(client, 0, Qt::AlignLeft | Qt::AlignTop);
    // Inset as the panels above stand 8 pixels in from the window's edge.
    auto* profileRow = new QVBoxLayout;
    profileRow->setContentsMargins(8, 0, 8, 4);
    profileRow->addWidget(chtProfile->parentWidget());
    layout->addLayout(profileRow, 1);

    const int menu = menuBar()->sizeHint().height();
    setMinimumSize(kClientWidth, menu + kClientHeight + kProfileMinimumHeight);
    resize(kClientWidth, menu + kClientHeight + kProfileHeight);
    RestoreView();
}

void TfrmMain::CreateMenu()
{
    QMenuBar* mnuMain = menuBar();
    mnuMain->setObjectName("mnuMain");

    QMenu* itmFile = mnuMain->addMenu("&File");
    itmFile->setObjectName("itmFile");
    itmOpen = MenuItem(itmFile, "itmOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O));
    itmRecent = itmFile->addMenu("Open &Recent");
    itmRecent->setObjectName("itmRecent");
    itmRecent->setToolTipsVisible(true); // a long path is shortened in the item, whole in its tooltip
    for (int i = 0; i < OpenHistory::kRecentFiles; ++i)
        itmRecentFiles[i] = MenuItem(itmRecent, qPrintable(QStringLiteral("itmRecent%1").arg(i + 1)), QString(), {});
    itmRecent->addSeparator()->setObjectName("itmBreakRecent");
    itmClearRecent = MenuItem(itmRecent, "itmClearRecent", "&Clear List", {});
    itmReload = MenuItem(itmFile, "itmReload", "&Reload", QKeySequence(Qt::Key_F5));
    itmReload->setEnabled(false); // until a map has been opened
    itmInfo = MenuItem(itmFile, "itmInfo", "Terrain &Info...", QKeySequence(Qt::CTRL | Qt::Key_I));
    itmInfo->setEnabled(false); // until a file is open
    // The profile and the two pictures as files; the graph's context menu offers the same entries.
    QMenu* itmExport = itmFile->addMenu("&Export");
    itmExport->setObjectName("itmExport");
    itmCopyProfile = MenuItem(itmExport, "itmCopyProfile", "Copy Profile as CSV",
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    itmSaveProfile = MenuItem(itmExport, "itmSaveProfile", "Save Profile as CSV...", {});
    itmSaveGraph = MenuItem(itmExport, "itmSaveGraph", "Save Graph Image...", {});
    itmSaveMap = MenuItem(itmExport, "itmSaveMap", "Save Map Image...", {});
    itmFile->addSeparator()->setObjectName("itmBreak1");
    itmExit = MenuItem(itmFile, "itmExit", "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4));
    // Ctrl+Q as well, the usual quit key here; the menu shows the first.
    itmExit->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* itmOptions = mnuMain->addMenu("&Options");
    itmOptions->setObjectName("itmOptions");
    itmRelief = Option(itmOptions, "itmRelief", "3D &Relief Effect", QKeySequence(Qt::CTRL | Qt::Key_R));
    itmWater = Option(itmOptions, "itmWater", "Real-time &Water", QKeySequence(Qt::CTRL | Qt::Key_W));
    itmScaledWater = Option(itmOptions, "itmScaledWater", "&Scaled Water", QKeySequence(Qt::CTRL | Qt::Key_S));

    // Metres is there while the open terrain's metres are known (ShowUnits).
    QMenu* itmUnits = itmOptions->addMenu("Measurement &Units");
    itmUnits->setObjectName("itmUnits");
    auto* units = new QActionGroup(itmUnits);
    itmMetre = MenuItem(itmUnits, "itmMetre", "&Metres", QKeySequence(Qt::CTRL | Qt::Key_M));
    itmTerUnits = MenuItem(itmUnits, "itmTerUnits", "&Terrain Units", QKeySequence(Qt::CTRL | Qt::Key_T));
    for (QAction* unit : {itmMetre, itmTerUnits}) {
        unit->setCheckable(true);
        units->addAction(unit);
    }
    itmMetre->setEnabled(false);
    itmTerUnits->setEnabled(false);
    itmTerUnits->setChecked(true);

    QMenu* itmHelp = mnuMain->addMenu("&Help");
    itmHelp->setObjectName("itmHelp");
    itmAbout = MenuItem(itmHelp, "itmAbout", "&About Velmora", {});
    CreateViewMenu();
}

void TfrmMain::CreateHeightmapPanel()
{
    QFrame* pnlHeightmap = Panel(pnlControls, "pnlHeightmap", QRect(8, 32, 273, 297));
    pbxHeightmap = new ImageView(session_.view(), pnlHeightmap);
    pbxHeightmap->setObjectName("pbxHeightmap");
    pbxHeightmap->move(8, 8);
    pbxHeightmap->setCursor(Qt::CrossCursor);
    // Moves without a button pressed feed the readout.
    pbxHeightmap->setMouseTracking(true);

    auto* digitsOnly = new DigitKeyFilter(this);
    const struct {
        const char* label;
        const char* caption;
        int x;
    } labels[] = {{"lblX1", "x 1", 8}, {"lblY1", "y 1", 64}, {"lblX2", "x 2", 152}, {"lblY2", "y 2", 208}};
    for (const auto& l : labels) {
        auto* label = new QLabel(l.caption, pnlHeightmap);
        label->setObjectName(l.label);
        label->setGeometry(l.x, 273, 16, 17);
    }
    const auto text = [](int v) { return QString::number(v); };
    edtX1 = CoordinateField(pnlHeightmap, "edtX1", text(kStartLineStart.x), QPoint(24, 270), digitsOnly);
    edtY1 = CoordinateField(pnlHeightmap, "edtY1", text(kStartLineStart.y), QPoint(80, 270), digitsOnly);
    edtX2 = CoordinateField(pnlHeightmap, "edtX2", text(kStartLineEnd.x), QPoint(168, 270), digitsOnly);
    edtY2 = CoordinateField(pnlHeightmap, "edtY2", text(kStartLineEnd.y), QPoint(224, 270), digitsOnly);
    setTabOrder(edtX1, edtY1);
    setTabOrder(edtY1, edtX2);
    setTabOrder(edtX2, edtY2);
}

void TfrmMain::CreateSlopeGraphPanel()
{
    QFrame* pnlSlopeGraph = Panel(pnlControls, "pnlSlopeGraph", QRect(288, 32, 385, 297));
    pbxSlope = new ImageView(session_.graph(), pnlSlopeGraph);
    pbxSlope->setObjectName("pbxSlope");
    pbxSlope->move(48, 8);
    // The right button opens the profile's context menu; moves without a button feed its tooltip.
    pbxSlope->setContextMenuPolicy(Qt::CustomContextMenu);
    pbxSlope->setMouseTracking(true);
    mnuGraph = new QMenu(pbxSlope);
    mnuGraph->setObjectName("mnuGraph");
    mnuGraph->addActions({itmCopyProfile, itmSaveProfile, itmSaveGraph, itmSaveMap});

    trkMarker = new ThinTrackBar(Qt::Horizontal, pnlSlopeGraph);
    trkMarker->setObjectName("trkMarker");
    // Low enough to leave the row below it to the water label.
    trkMarker->setGeometry(36, 265, 347, 18);
    trkMarker->setRange(0, 128);
    trkMarker->setPageStep(2);

    // Position 0 (the highest water) at the top; the arrow keys move the thumb the way they point.
    trkWater = new ThinTrackBar(Qt::Vertical, pnlSlopeGraph);
    trkWater->setObjectName("trkWater");
    trkWater->setGeometry(8, 1, 26, 271);
    trkWater->setInvertedAppearance(true);
    trkWater->setInvertedControls(true);
    trkWater->setRange(0, 256);
    trkWater->setPageStep(16);
    trkWater->setValue(256);

    // Below both sliders, the label grows to the right with its text across the panel's width:
    // room for the longest height ("-32767.50", "-12345.67 m") without covering either slider.
    lblWater = new QLabel("0.00", pnlSlopeGraph);
    lblWater->setObjectName("lblWater");
    lblWater->move(8, 283);
    lblWater->setToolTip("Water level");
}

void TfrmMain::CreateProfilePanel()
{
    auto* pnlProfile = new QGroupBox(QStringLiteral("Profile"), centralWidget());
    pnlProfile->setObjectName("pnlProfile");
    chtProfile = new ProfileChart(pnlProfile);
    chtProfile->setObjectName("chtProfile");
    auto* layout = new QVBoxLayout(pnlProfile);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(chtProfile);
    tmrField = new QTimer(this);
    tmrField->setObjectName("tmrField");
    tmrField->setInterval(50);
}

void TfrmMain::CreateStatusBar()
{
    QStatusBar* sbrMain = statusBar();
    sbrMain->setObjectName("sbrMain");
    sbrMain->setFixedHeight(kStatusBarHeight);
    sbrMain->setSizeGripEnabled(false);
    const int widths[] = {50, 50, 60};
    for (int i = 0; i < 4; ++i) {
        sbrPanels[i] = new QLabel(sbrMain);
        sbrPanels[i]->setObjectName(QStringLiteral("sbrMainPanel%1").arg(i));
        if (i < 3) {
            // Never narrower than its width; a longer readout widens it to show the whole text.
            sbrPanels[i]->setMinimumWidth(widths[i]);
            sbrMain->addPermanentWidget(sbrPanels[i]);
        } else {
            sbrMain->addPermanentWidget(sbrPanels[i], 1); // runs to the right end
        }
    }
    // Shown only while a file is read in the background; Esc then cancels the read.
    pgbOpen = new QProgressBar(sbrMain);
    pgbOpen->setObjectName("pgbOpen");
    pgbOpen->setRange(0, 100);
    pgbOpen->setFixedWidth(240);
    pgbOpen->hide();
    sbrMain->addPermanentWidget(pgbOpen);
    pgbField = new QProgressBar(sbrMain);
    pgbField->setObjectName("pgbField");
    pgbField->setRange(0, 100);
    pgbField->setFormat(tr("Reading heights \u2026 %p%"));
    pgbField->setFixedWidth(240);
    pgbField->hide();
    sbrMain->addPermanentWidget(pgbField);
    // Why the heights could not be read (Terrain Info says it too); the map stays as it is.
    lblFieldError = new QLabel(sbrMain);
    lblFieldError->setObjectName("lblFieldError");
    lblFieldError->hide();
    sbrMain->addPermanentWidget(lblFieldError);
    escCancelOpen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escCancelOpen->setEnabled(false);
    openWorker_ = new OpenWorker(this);
}

} // namespace velmora
