#pragma once

#include <core/id.h>

#include <QObject>

namespace TextEditor {

class IAssistProcessor;

// What a language plugs into code assist: which editors it serves, how its
// work runs and the processor that does it.
class IAssistProvider : public QObject
{
    Q_OBJECT

public:
    enum RunType {
        Synchronous = 0,
        Asynchronous = 1,
        Threaded = 2
    };

    explicit IAssistProvider(QObject *parent = nullptr) : QObject(parent) {}

    virtual RunType runType() const = 0;
    virtual bool supportsEditor(Core::Id editorId) const = 0;
    // Owned by the caller.
    virtual IAssistProcessor *createProcessor() const = 0;
};

} // namespace TextEditor
