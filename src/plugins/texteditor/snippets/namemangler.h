#pragma once

#include <core/id.h>

#include <QString>

namespace TextEditor {

// Case conversion a snippet placeholder asks for with a suffix (":u" and the
// others); applied to the placeholder's text when snippet mode ends.
class NameMangler
{
public:
    virtual ~NameMangler();

    virtual Core::Id id() const = 0;
    virtual QString mangle(const QString &text) const = 0;
};

} // namespace TextEditor
