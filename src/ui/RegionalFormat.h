#pragma once

#include <QLocale>
#include <QString>

#include <string>

namespace velmora {

// A number formatted with '.' shown with the decimal separator of the user's regional
// settings, which may be more than one byte long and so is put in after formatting.
inline QString WithRegionalDecimalPoint(const std::string& formatted)
{
    return QString::fromStdString(formatted).replace(u'.', QLocale::system().decimalPoint());
}

} // namespace velmora
