/*
 * Shows the facts about the open terrain and lets the user type a scale for a file that states
 * none. Refresh fills the dialog from the session and has to be called again whenever the session
 * changes, as the dialog keeps no link to it. Apply Scale passes the three texts unparsed to the
 * callback given at construction; ParseUserScale is what turns such texts into a scale, or throws.
 */
#include "TerrainInfoDialog.h"

#include "model/Error.h"
#include "session/TerrainInfo.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// A number typed with '.' or the regional decimal point.
std::optional<long double> ParseNumber(QString text)
{
    text = text.trimmed().replace(QLocale::system().decimalPoint(), QStringLiteral("."));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional<long double>(v) : std::nullopt;
}

// Shortest text that reads back as the same number, in the regional form.
QString NumberText(long double v)
{
    return QString::number(double(v), 'g', 17).replace(u'.', QLocale::system().decimalPoint());
}

QLineEdit* ScaleField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

} // namespace

std::optional<MetresScale> ParseUserScale(const QString& h, const QString& v, const QString& offset)
{
    // Three blank fields are a valid answer meaning no scale, unlike a partly filled form.
    if (h.trimmed().isEmpty() && v.trimmed().isEmpty() && offset.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<long double> hv = ParseNumber(h), vv = ParseNumber(v);
    // The offset alone may be left blank and then counts as 0; a blank horizontal or vertical
    // value ends in the error below.
    const std::optional<long double> ov = offset.trimmed().isEmpty() ? 0.0L : ParseNumber(offset);
    std::optional<MetresScale> scale;
    if (hv && vv && ov)
        scale = UserMetres(*hv, *vv, *ov);
    // Reached both when a field is not a number and when UserMetres turns the numbers down.
    if (!scale)
        throw Error("The scale needs metres per sample above 0, metres per sample unit other than 0 and a "
                    "number as the offset");
    return scale;
}

TerrainInfoDialog::TerrainInfoDialog(QWidget* parent, ApplyScale apply) : QDialog(parent), apply_(std::move(apply))
{
    setObjectName("dlgInfo");
    setWindowTitle(QStringLiteral("Terrain Info"));
    auto* layout = new QVBoxLayout(this);
    lblFacts = new QLabel(this);
    lblFacts->setObjectName("lblInfoFacts");
    lblFacts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblFacts);

    grpScale = new QGroupBox(QStringLiteral("Scale of this file"), this);
    grpScale->setObjectName("grpScale");
    auto* form = new QFormLayout(grpScale);
    edtScaleH = ScaleField(grpScale, "edtScaleH");
    edtScaleV = ScaleField(grpScale, "edtScaleV");
    edtScaleOffset = ScaleField(grpScale, "edtScaleOffset");
    form->addRow(QStringLiteral("Metres per sample (horizontal):"), edtScaleH);
    form->addRow(QStringLiteral("Metres per sample unit (vertical):"), edtScaleV);
    form->addRow(QStringLiteral("Offset in metres:"), edtScaleOffset);
    btnApplyScale = new QPushButton(QStringLiteral("&Apply Scale"), grpScale);
    btnApplyScale->setObjectName("btnApplyScale");
    form->addRow(btnApplyScale);
    layout->addWidget(grpScale);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    btnCopy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    btnCopy->setObjectName("btnCopy");
    layout->addWidget(buttons);
    // The Close button has the reject role, so pressing it arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(btnCopy, &QPushButton::clicked, this, &TerrainInfoDialog::btnCopyClick);
    connect(btnApplyScale, &QPushButton::clicked, this, &TerrainInfoDialog::btnApplyScaleClick);
}

void TerrainInfoDialog::Refresh(const Session& session)
{
    // The full text is kept for the clipboard; only the label gets it trimmed.
    factsText_ = QString::fromStdString(TerrainFactsText(session));
    lblFacts->setText(factsText_.trimmed());
    // The scale fields appear only for an opened file that does not state its own metres.
    grpScale->setVisible(session.openedFile() && !session.StatesMetres());
    // The fields are overwritten on each refresh, including anything typed but not applied.
    if (const std::optional<MetresScale>& scale = session.userScale()) {
        edtScaleH->setText(NumberText(scale->spacingX));
        edtScaleV->setText(NumberText(scale->perUnit));
        edtScaleOffset->setText(NumberText(scale->offset));
    } else {
        // Clearing keeps the scale of the previous file from showing under this one.
        edtScaleH->clear();
        edtScaleV->clear();
        edtScaleOffset->clear();
    }
    // The facts may have grown or shrunk and the scale group come or gone, so the window is fitted
    // again.
    adjustSize();
}

void TerrainInfoDialog::btnCopyClick()
{
    QGuiApplication::clipboard()->setText(factsText_);
}

void TerrainInfoDialog::btnApplyScaleClick()
{
    apply_(edtScaleH->text(), edtScaleV->text(), edtScaleOffset->text());
}

} // namespace velmora
