/*
 * Builds the font from families tried in order, sized in pixels so that screen resolution does not
 * change it.
 */
#include "form_font.h"

#include <QStringList>

namespace ravelpin {

QFont FormFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

} // namespace ravelpin
