#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace CppTools {

// A further source of working-copy text besides the C++ editors.
class AbstractEditorSupport : public QObject
{
public:
    using QObject::QObject;

    virtual QByteArray contents() const = 0;
    virtual QString fileName() const = 0;
    virtual unsigned revision() const = 0;
};

} // namespace CppTools
