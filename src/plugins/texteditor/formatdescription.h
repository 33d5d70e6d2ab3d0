/*
 * Describes a text style by its id, its texts, a stored format and a set of flags for the editable
 * properties. The format accessors give the stored values as they are, while the colour getters
 * may replace them with fixed or palette colours for certain ids. Code that wants the default look
 * should therefore ask the getters for colours and the stored format for the underline, bold and
 * italic.
 */
#pragma once

#include "format.h"
#include "textstyles.h"

#include <QString>
#include <vector>

namespace TextEditor {

// What a text style is called, how it looks when no scheme says otherwise,
// and which of its properties the user may edit.
class FormatDescription
{
public:
    // Bit flags, so each new control needs a bit of its own and AllControls must be widened to
    // include it. AllControlsExceptUnderline comes to 0x7.
    enum ShowControls {
        ShowForegroundControl = 0x1,
        ShowBackgroundControl = 0x2,
        ShowFontControls = 0x4,
        ShowUnderlineControl = 0x8,
        AllControlsExceptUnderline = ShowForegroundControl | ShowBackgroundControl
                                     | ShowFontControls,
        AllControls = 0xF
    };

    FormatDescription() = default;
    FormatDescription(TextStyle id, const QString &displayName, const QString &tooltipText,
                      ShowControls showControls = AllControls);
    FormatDescription(TextStyle id, const QString &displayName, const QString &tooltipText,
                      const QColor &foreground, ShowControls showControls = AllControls);
    FormatDescription(TextStyle id, const QString &displayName, const QString &tooltipText,
                      const Format &format, ShowControls showControls = AllControls);
    FormatDescription(TextStyle id, const QString &displayName, const QString &tooltipText,
                      const QColor &underlineColor,
                      QTextCharFormat::UnderlineStyle underlineStyle,
                      ShowControls showControls = AllControls);

    TextStyle id() const { return m_id; }
    QString displayName() const { return m_displayName; }
    QString tooltipText() const { return m_tooltipText; }

    const Format &format() const { return m_format; }
    Format &format() { return m_format; }

    // The built-in colours, worked out from the current application palette.
    QColor foreground() const;
    QColor background() const;

    // True if at least one of the given bits is set. With 0x7 stored, ShowFontControls (0x4) gives
    // true and ShowUnderlineControl (0x8) gives false.
    bool showControl(ShowControls showControl) const;

private:
    TextStyle m_id = C_TEXT;
    Format m_format;
    QString m_displayName;
    QString m_tooltipText;
    ShowControls m_showControls = AllControls;
};

using FormatDescriptions = std::vector<FormatDescription>;

} // namespace TextEditor
