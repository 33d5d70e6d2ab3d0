#pragma once

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QString>

// How an empty line edit shows its placeholder: the field is grabbed with and
// without it, and the pixel that changed most is the placeholder's ink.
namespace TestLib {

struct PlaceholderLook
{
    QImage picture;
    QColor ink;
    QColor background;

    // The difference in grey level between ink and background (0 to 255).
    int contrast() const { return qAbs(qGray(ink.rgb()) - qGray(background.rgb())); }
    // Red well above green and blue: reads as an error.
    bool looksLikeError() const
    {
        return ink.red() - qMax(ink.green(), ink.blue()) > 60;
    }
    QString describe() const
    {
        return QString::fromLatin1("ink %1 on %2").arg(ink.name(), background.name());
    }
};

inline PlaceholderLook placeholderLook(QLineEdit *edit)
{
    PlaceholderLook look;
    look.picture = edit->grab().toImage();
    const QString placeholder = edit->placeholderText();
    edit->setPlaceholderText(QString());
    const QImage without = edit->grab().toImage();
    edit->setPlaceholderText(placeholder);
    int most = -1;
    for (int y = 0; y < look.picture.height() && y < without.height(); ++y) {
        for (int x = 0; x < look.picture.width() && x < without.width(); ++x) {
            const QRgb with = look.picture.pixel(x, y);
            const QRgb plain = without.pixel(x, y);
            const int difference = qAbs(qRed(with) - qRed(plain)) + qAbs(qGreen(with) - qGreen(plain))
                                   + qAbs(qBlue(with) - qBlue(plain));
            if (difference > most) {
                most = difference;
                look.ink = QColor(with);
                look.background = QColor(plain);
            }
        }
    }
    return look;
}

} // namespace TestLib
