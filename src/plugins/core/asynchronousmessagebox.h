#pragma once

#include <QString>

namespace Core {

// Message boxes that return at once and delete themselves when closed; the
// text is shown as plain text.
class AsynchronousMessageBox
{
public:
    static void information(const QString &title, const QString &text);
    static void warning(const QString &title, const QString &text);
    static void critical(const QString &title, const QString &text);
};

} // namespace Core
