#include "pointshift/input_text.hpp"

namespace pointshift {

QString prepared_number_text(const QString& field_text) {
    // QString::trimmed drops exactly the characters with Unicode's White_Space property.
    QString text = field_text.trimmed();
    text.replace(QChar(0x2212), QLatin1Char('-'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

} // namespace pointshift
