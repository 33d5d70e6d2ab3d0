#pragma once

#include <QString>

namespace TextEditor {
namespace Internal {

// Thrown for errors in a syntax definition; the message is already translated.
class HighlighterException
{
public:
    explicit HighlighterException(const QString &message) : message(message) {}

    QString message;
};

} // namespace Internal
} // namespace TextEditor
