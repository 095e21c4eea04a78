// The true heights in the window: the Measurement Units menu, Terrain Info with its Copy button
// and the user's scale per file, and the height field loading in the background.
#include "WindowHarness.h"
#include "session/TerrainInfo.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kTerrain257 = QStringLiteral(VELMORA_FIXTURES_DIR "/terragen/assimp-RealisticTerrain.ter");

// A 2 x 2 PNG of 16-bit greys: 0, 65535 on top, 258, 40000 below.
QString Grey16Png(const TempFolder& dir)
{
    QImage picture(2, 2, QImage::Format_Grayscale16);
    const quint16 samples[2][2] = {{0, 65535}, {258, 40000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<quint16*>(picture.scanLine(y))[x] = samples[y][x];
    const QString path = dir.filePath("grey16.png");
    picture.save(path, "PNG");
    return path;
}

// A 2 x 2 SRTM tile named after its south-west corner.
QString Tile(const TempFolder& dir)
{
    return WriteFile(dir, "N45E006.hgt", QByteArray("\x00\x64\x00\xc8\x01\x2c\x01\x90", 8)); // 100 200 / 300 400
}

QString Caption(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" - Velmora");
}

} // namespace

class MainFormUnitsTest : public QObject {
    Q_OBJECT
    TempFolder dir;
    std::unique_ptr<Window> w;

    void openAndLoad(const QString& path)
    {
        w->open(path);
        QTRY_COMPARE(w->form.windowTitle(), Caption(path));
        QTRY_COMPARE(w->session().fieldState(), FieldState::Loaded);
    }

private slots:
    void init()
    {
        WindowSettings().clear();
        w = std::make_unique<Window>();
    }
    void cleanup() { w.reset(); }

    void menuStatesAfterEachFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("metres");
        QTest::newRow("Terragen") << kTerrain257 << true;
        QTest::newRow("raw") << WriteRaw(dir, "ramp.raw", Ramp) << false;
        QTest::newRow("16-bit PNG") << Grey16Png(dir) << false;
        QTest::newRow("SRTM tile") << Tile(dir) << true;
        QTest::newRow("ASCII grid") << WriteFile(dir, "grid.asc", "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\n"
                                                                  "cellsize 1\n1.5 2.5\n")
                                    << false;
    }
    void menuStatesAfterEachFormat()
    {
        QFETCH(QString, file);
        QFETCH(bool, metres);
        VELMORA_QT_NEED_FIXTURE(kTerrain257);
        // At start-up: Terrain Units ticked, Metres and Terrain Info greyed.
        QVERIFY(w->item("itmTerUnits")->isChecked());
        QVERIFY(!w->item("itmMetre")->isEnabled());
        QVERIFY(!w->item("itmInfo")->isEnabled());

        // With Metres chosen for a Terragen file first, a file without metres ticks Terrain Units again.
        openAndLoad(kTerrain257);
        w->item("itmMetre")->trigger();
        QVERIFY(w->item("itmMetre")->isChecked());
        openAndLoad(file);
        QVERIFY(w->item("itmInfo")->isEnabled());
        QCOMPARE(w->item("itmMetre")->isEnabled(), metres);
        QCOMPARE(w->item("itmTerUnits")->isEnabled(), metres);
        QCOMPARE(w->item("itmMetre")->isChecked(), metres);
        QCOMPARE(w->item("itmTerUnits")->isChecked(), !metres);
        QVERIFY(w->errors.isEmpty());
    }

    // Metres changes the readout and the water label; Terrain Units gives back every text.
    void switchingUnitsSwitchesTheTexts()
    {
        VELMORA_QT_NEED_FIXTURE(kTerrain257);
        openAndLoad(kTerrain257);
        w->slider("trkWater")->setValue(100);
        Hover(w->map(), QPoint(100, 40));
        const QStringList terrain = {w->panel(0), w->panel(1), w->panel(2), w->waterLabel()};

        w->item("itmMetre")->trigger();
        QCOMPARE(w->session().units(), Units::Metres);
        QCOMPARE(w->panel(0), terrain[0]);
        QVERIFY2(w->panel(2).endsWith(QStringLiteral(" m")), qPrintable(w->panel(2)));
        QVERIFY2(w->waterLabel().endsWith(QStringLiteral(" m")), qPrintable(w->waterLabel()));
        QCOMPARE(w->panel(2), QStringLiteral("Z: ") + Regional(QString::fromStdString(w->session().ReadoutAt({100, 40}).shownZ)));
        QCOMPARE(w->waterLabel(), Regional(QString::fromStdString(w->session().WaterLabel())));

        w->item("itmTerUnits")->trigger();
        QCOMPARE((QStringList{w->panel(0), w->panel(1), w->panel(2), w->waterLabel()}), terrain);
    }

    void terrainInfoOfATerragenFixture()
    {
        VELMORA_QT_NEED_FIXTURE(kTerrain257);
        openAndLoad(kTerrain257);
        w->item("itmInfo")->trigger();
        QWidget* dialog = w->find("dlgInfo");
        QTRY_VERIFY(dialog->isVisible());
        const QString facts = dialog->findChild<QLabel*>("lblInfoFacts")->text();
        for (const char* line : {"file: assimp-RealisticTerrain.ter", "format: Terragen", "grid: 257 x 257",
                                 "sample type: signed 16-bit", "ALTW: HeightScale 33, BaseHeight 13",
                                 "SCAL: 30, 30, 30", "resolution: every sample", "heights: loaded"})
            QVERIFY2(facts.contains(QString::fromLatin1(line)), line);
        // A Terragen file states its metres: no scale to give.
        QVERIFY(!dialog->findChild<QGroupBox*>("grpScale")->isVisible());

        QGuiApplication::clipboard()->clear();
        dialog->findChild<QPushButton*>("btnCopy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(TerrainFactsText(w->session())));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("file: assimp-RealisticTerrain.ter\n")));
    }

    // A scale given for a PNG enables Metres at once, applies to the readout, and is there again
    // for the same file after a restart; a file changed since has none.
    void userScaleForAPngSurvivesARestart()
    {
        const QString png = Grey16Png(dir);
        openAndLoad(png);
        QVERIFY(!w->item("itmMetre")->isEnabled());
        w->item("itmInfo")->trigger();
        QWidget* dialog = w->find("dlgInfo");
        QVERIFY(dialog->findChild<QGroupBox*>("grpScale")->isVisible());
        QVERIFY(dialog->findChild<QLabel*>("lblInfoFacts")->text().contains(QStringLiteral("format: PNG")));
        dialog->findChild<QLineEdit*>("edtScaleH")->setText(QStringLiteral("2"));
        dialog->findChild<QLineEdit*>("edtScaleV")->setText(Regional(QStringLiteral("0.5")));
        dialog->findChild<QLineEdit*>("edtScaleOffset")->setText(QStringLiteral("10"));
        dialog->findChild<QPushButton*>("btnApplyScale")->click();
        QVERIFY(w->errors.isEmpty());
        QVERIFY(w->item("itmMetre")->isEnabled());
        w->item("itmMetre")->trigger();
        Hover(w->map(), QPoint(256, 256));
        QCOMPARE(w->panel(2), Regional(QStringLiteral("Z: 20010.00 m"))); // 10 + 0.5 × 40000
        QVERIFY(dialog->findChild<QLabel*>("lblInfoFacts")->text().contains(QStringLiteral("metres per sample unit: 0.5")));

        // A scale that is no scale is refused with a message, and the one given stays.
        dialog->findChild<QLineEdit*>("edtScaleH")->setText(QStringLiteral("0"));
        dialog->findChild<QPushButton*>("btnApplyScale")->click();
        QCOMPARE(w->errors.size(), 1);
        QVERIFY(w->session().userScale());

        w = std::make_unique<Window>();
        QVERIFY(!w->item("itmMetre")->isEnabled());
        openAndLoad(png);
        QVERIFY(w->item("itmMetre")->isEnabled());
        QCOMPARE(w->session().userScale()->perUnit, 0.5L);

        // Written to since: its size and time no longer match, so the scale is not this file's.
        QImage(3, 3, QImage::Format_Grayscale16).save(png, "PNG");
        w = std::make_unique<Window>();
        openAndLoad(png);
        QVERIFY(!w->item("itmMetre")->isEnabled());
    }

    // A large field loads in the background: a drag on the map works meanwhile, and the next open
    // calls the load off. (SlowOpenTest holds a field load's reads to pin when its progress shows.)
    void fieldLoadsInTheBackgroundAndTheNextOpenCallsItOff()
    {
        VELMORA_QT_NEED_FIXTURE(kTerrain257);
        const QString big = WriteTerrain(dir, "big.ter", 8193, 8193, 100, 0, [](int x, int y) { return (x ^ y) & 0x7fff; });
        QProgressBar* progress = w->find<QProgressBar>("pgbField");
        QVERIFY(!progress->isVisible());
        w->open(big);
        QTRY_COMPARE(w->form.windowTitle(), Caption(big));
        QCOMPARE(w->session().fieldState(), FieldState::Loading);
        // The window answers: a drag moves the line's start while the heights load.
        QTest::mousePress(w->map(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
        QTest::mouseRelease(w->map(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
        QCOMPARE(w->ws().ptLineStart, (Point{10, 20}));
        QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible() || w->session().fieldState() == FieldState::Loaded, 20000);

        openAndLoad(kTerrain257);
        QVERIFY(!progress->isVisible());
        QCOMPARE(w->session().field()->width(), 257);
    }
};

QTEST_MAIN(MainFormUnitsTest)
#include "MainFormUnitsTest.moc"
