#pragma once

#include "model/Metres.h"
#include "session/Session.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QGroupBox;
class QPushButton;

namespace velmora {

// "Terrain Info": the facts of the open terrain, a Copy button that puts them on the clipboard
// as text, and for a file without units the user's scale (metres per sample horizontally, metres
// per sample unit vertically, an offset). Not modal: it follows the session while it is shown.
class TerrainInfoDialog : public QDialog {
    Q_OBJECT
public:
    // Called with the three fields' texts when the user applies them; the window reads them
    // (ParseUserScale), hands the scale to the session and remembers it for the file.
    using ApplyScale = std::function<void(const QString& h, const QString& v, const QString& offset)>;

    TerrainInfoDialog(QWidget* parent, ApplyScale apply);

    // Shows the session's facts as they stand; the scale fields show its user scale, and are
    // there only while the file states no metres.
    void Refresh(const Session& session);

private:
    void btnCopyClick();
    void btnApplyScaleClick();

    ApplyScale apply_;
    QString factsText_;
    QLabel* lblFacts = nullptr;
    QGroupBox* grpScale = nullptr;
    QLineEdit* edtScaleH = nullptr;
    QLineEdit* edtScaleV = nullptr;
    QLineEdit* edtScaleOffset = nullptr;
    QPushButton* btnApplyScale = nullptr;
    QPushButton* btnCopy = nullptr;
};

// A scale as the user types it: H and V as numbers ('.' or the regional decimal point), the
// offset 0 when empty. None when all three are empty; Error when the text is not a scale.
std::optional<MetresScale> ParseUserScale(const QString& h, const QString& v, const QString& offset);

} // namespace velmora
