#pragma once

#include <QMetaType>

namespace Utils {

// The kind of a piece of application output; indexes the formatter's formats.
enum OutputFormat {
    NormalMessage,
    ErrorMessage,
    DebugMessage,
    StandardOutput,
    StandardError,
    StandardOutputInline,
    StandardErrorInline,
    NumberOfFormats // Keep this entry last.
};

} // namespace Utils

Q_DECLARE_METATYPE(Utils::OutputFormat)
