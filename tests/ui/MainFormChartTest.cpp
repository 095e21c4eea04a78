// The "Profile" panel in the window: the chart appears once the field is loaded, follows the
// line, the marker and the water, moves the marker slider on a click and saves what it shows.
#include "WindowHarness.h"

#include "ProfileChart.h"
#include "export/TrueProfileText.h"

#include <QSignalSpy>

#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kTerrain = QStringLiteral(VELMORA_FIXTURES_DIR "/terragen/assimp-RealisticTerrain.ter");

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open>");
}

} // namespace

class MainFormChartTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> w;
    ProfileChart* chart = nullptr;
    TempFolder dir;

    // What the chart shows agrees with the session: the profile, the water line and the marker.
    void expectChartFollowsTheSession()
    {
        const ChartScene& scene = chart->scene();
        QVERIFY(!scene.profile.empty());
        QVERIFY(scene.profile.points == w->session().trueProfile().points);
        QCOMPARE(scene.water, w->session().TrueWaterHeight());
        QCOMPARE(scene.marker, w->session().TrueMarkerDistance());
    }

private slots:
    void init()
    {
        VELMORA_QT_NEED_FIXTURE(kTerrain);
        w = std::make_unique<Window>();
        QVERIFY(QTest::qWaitForWindowExposed(&w->form));
        chart = w->find<ProfileChart>("chtProfile");
        QVERIFY(chart->scene().profile.empty()); // nothing to show before a field
        w->open(kTerrain);
        QTRY_COMPARE(w->form.windowTitle(), QStringLiteral("assimp-RealisticTerrain.ter - Velmora"));
        QTRY_COMPARE(w->session().fieldState(), FieldState::Loaded);
        QTRY_VERIFY(!chart->scene().profile.empty());
    }
    void cleanup() { w.reset(); }

    void chartShowsTheFieldUnderTheLine()
    {
        expectChartFollowsTheSession();
        QVERIFY(!w->find<QTimer>("tmrField")->isActive());
        // The start-up line runs up the middle column over 129 map pixels: 129 field samples.
        QCOMPARE(chart->scene().profile.points.size(), std::size_t(129));
    }

    void chartFollowsTheLineMarkerAndWater()
    {
        QTest::mousePress(w->map(), Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mouseMove(w->map(), QPoint(30, 40));
        QTest::mouseRelease(w->map(), Qt::LeftButton, {}, QPoint(30, 40));
        QCOMPARE(w->ws().ptLineStart, (Point{30, 40}));
        expectChartFollowsTheSession();
        QCOMPARE(chart->scene().profile.points.front().u, 30.0);

        w->type("edtX2", "200");
        expectChartFollowsTheSession();
        QCOMPARE(chart->scene().profile.points.back().u, 200.0);

        w->slider("trkMarker")->setValue(40);
        QCOMPARE(w->ws().Marker.P, 40);
        expectChartFollowsTheSession();

        w->slider("trkWater")->setValue(100);
        expectChartFollowsTheSession();
        QVERIFY(chart->scene().water);
    }

    // The slider moves to the sampled point nearest the click, and its handler runs.
    void clickOnTheChartMovesTheMarkerSlider()
    {
        const TrueProfile& profile = chart->scene().profile;
        const double third = profile.length() / 3;
        emit chart->clicked(third);
        const int P = w->session().MarkerPositionAt(third);
        QVERIFY(P > 0);
        QCOMPARE(w->slider("trkMarker")->value(), P);
        QCOMPARE(w->ws().Marker.P, P);
        QCOMPARE(*chart->scene().marker, *w->session().TrueMarkerDistance());
        QVERIFY(std::abs(*chart->scene().marker - third) <= profile.length() / 128);

        // A real click in the middle of the chart lands near the middle of the line.
        const int M = w->ws().Marker.M;
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->rect().center());
        const int middle = w->slider("trkMarker")->value();
        QVERIFY2(middle > M / 4 && middle < 3 * M / 4, qPrintable(QString::number(middle)));
        QCOMPARE(w->ws().Marker.P, middle);
    }

    void savesTheProfileDataAndTheChart()
    {
        const QString csv = dir.filePath("profile.csv");
        w->saveAnswers << csv;
        chart->saveDataAction()->trigger();
        QCOMPARE(w->saveTitles.last(), QStringLiteral("Save Profile Data"));
        QCOMPARE(ReadBytes(csv).toStdString(), TrueProfileCsv(w->session().trueProfile()));

        const QString png = dir.filePath("chart.png");
        const QString svg = dir.filePath("chart.svg");
        w->saveAnswers << png << svg;
        chart->saveImageAction()->trigger();
        chart->saveImageAction()->trigger();
        QCOMPARE(w->saveTitles.last(), QStringLiteral("Save Chart Image"));
        QCOMPARE(QImage(png).size(), chart->size());
        const QByteArray vector = ReadBytes(svg);
        QVERIFY(vector.contains("<svg"));
        QVERIFY(w->errors.isEmpty());
    }
};

QTEST_MAIN(MainFormChartTest)
#include "MainFormChartTest.moc"
