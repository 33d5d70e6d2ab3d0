/*
 * Decides whether a typed file name is usable, with one static check for the name and one for its
 * extension, and can turn a lower-case first letter into a capital. The constructor gives the
 * field a validation function that runs the extension check first and the name check second, both
 * against the settings held at that moment. Both checks write an error text only when given a
 * place for it, so they can also be called without a field.
 */
#include "filenamevalidatinglineedit.h"

#include "orbassert.h"
#include "stringutils.h"

#include <QRegularExpression>

namespace Utils {

// The parentheses group the alternatives so that a prefix can be put in front of them; the error
// message strips them again.
#define WINDOWS_DEVICES_PATTERN "(CON|AUX|PRN|COM1|COM2|LPT1|LPT2|NUL)"

static const char notAllowedCharsSubDir[] = ",^@=+{}[]~!?:&*\"|#%<>$\'();` ";
static const char notAllowedCharsNoSubDir[] = ",^@={}[]~!?:&*\"|#%<>$\'();` /\\";
static const char *const notAllowedSubStrings[] = {".."};

// Anchoring makes the whole text count, so "nul" matches the device pattern and "null" does not.
static QRegularExpression caseInsensitiveWholeMatch(const QString &pattern)
{
    const QRegularExpression rc(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    ORB_CHECK(rc.isValid());
    return rc;
}

static const QRegularExpression &windowsDeviceNoSubDirPattern()
{
    // Compiled once, on the first call, and shared by all later ones.
    static const QRegularExpression rc
            = caseInsensitiveWholeMatch(QLatin1String(WINDOWS_DEVICES_PATTERN));
    return rc;
}

static const QRegularExpression &windowsDeviceSubDirPattern()
{
    // Finds a device name after the last slash of either kind, as in "src/con".
    static const QRegularExpression rc
            = caseInsensitiveWholeMatch(QLatin1String(".*[/\\\\]" WINDOWS_DEVICES_PATTERN));
    return rc;
}

FileNameValidatingLineEdit::FileNameValidatingLineEdit(QWidget *parent)
    : FancyLineEdit(parent)
{
    // The extension is checked first, so its message wins: with an extension required, an empty
    // field asks for that rather than reporting an empty name.
    setValidationFunction([this](FancyLineEdit *edit, QString *errorMessage) {
        return validateExtension(edit->text(), m_requiredExtensions, errorMessage)
                && validateFileName(edit->text(), m_allowDirectories, errorMessage);
    });
}

bool FileNameValidatingLineEdit::validateFileName(const QString &name, bool allowDirectories,
                                                  QString *errorMessage)
{
    if (name.isEmpty()) {
        if (errorMessage)
            *errorMessage = tr("Name is empty.");
        return false;
    }

    // Both slashes are fine in a relative path, the plus sign is not.
    const char *notAllowedChars = allowDirectories ? notAllowedCharsSubDir
                                                   : notAllowedCharsNoSubDir;
    // The order of the list, not of the name, picks the character reported: "a b:c" is refused for
    // the colon, which is listed before the space.
    for (const char *c = notAllowedChars; *c; ++c) {
        if (!name.contains(QLatin1Char(*c)))
            continue;
        if (errorMessage) {
            if (*c == ' ')
                *errorMessage = tr("Name contains white space.");
            else
                *errorMessage = tr("Invalid character \"%1\".").arg(QLatin1Char(*c));
        }
        return false;
    }

    // Refused with or without directories, and anywhere in the name, so "a..b" fails as well as
    // "../a".
    for (const char *subString : notAllowedSubStrings) {
        if (name.contains(QLatin1String(subString))) {
            if (errorMessage)
                *errorMessage = tr("Invalid characters \"%1\".").arg(QLatin1String(subString));
            return false;
        }
    }

    if (windowsDeviceNoSubDirPattern().match(name).hasMatch()
            || (allowDirectories && windowsDeviceSubDirPattern().match(name).hasMatch())) {
        if (errorMessage) {
            *errorMessage = tr("Name matches MS Windows device. (%1).")
                    .arg(QString::fromLatin1(WINDOWS_DEVICES_PATTERN).remove(0, 1).chopped(1)
                         .replace(QLatin1Char('|'), QLatin1Char(',')));
        }
        return false;
    }
    return true;
}

bool FileNameValidatingLineEdit::validateExtension(const QString &fileName,
                                                   const QStringList &requiredExtensions,
                                                   QString *errorMessage)
{
    // An empty list means that no extension is required.
    if (requiredExtensions.isEmpty())
        return true;
    for (const QString &extension : requiredExtensions) {
        const QString suffix = QLatin1Char('.') + extension;
        // The comparison is case-sensitive, and something must precede the suffix: for "cpp",
        // "a.cpp" passes while "a.CPP" and a bare ".cpp" fail.
        if (fileName.endsWith(suffix) && fileName.length() > suffix.length())
            return true;
    }
    if (errorMessage) {
        if (requiredExtensions.size() == 1) {
            *errorMessage = tr("File extension %1 is required:").arg(requiredExtensions.first());
        } else {
            *errorMessage = tr("File extensions %1 are required:")
                    .arg(requiredExtensions.join(QLatin1String(", ")));
        }
    }
    return false;
}

QString FileNameValidatingLineEdit::correctInput(const QString &text) const
{
    if (!m_forceFirstCapitalLetter || text.isEmpty())
        return text;
    // A letter outside the basic plane is a surrogate pair.
    const uint first = characterAt(text, 0);
    if (!QChar::isLower(first))
        return text;
    // Maps one code point to exactly one, so the rest of the text is appended unchanged:
    // "main.cpp" becomes "Main.cpp".
    const uint upper = QChar::toUpper(first);
    return QString::fromUcs4(&upper, 1) + text.mid(characterLength(text, 0));
}

} // namespace Utils
