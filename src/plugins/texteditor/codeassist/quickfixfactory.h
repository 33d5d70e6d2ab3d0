#pragma once

#include "quickfixoperation.h"

#include <QObject>
#include <QSharedPointer>

namespace TextEditor {

class AssistInterface;

// Offers the quick fixes of one kind. Operations may keep the request's
// interface; it lives as long as the last of them.
class QuickFixFactory : public QObject
{
    Q_OBJECT

public:
    explicit QuickFixFactory(QObject *parent = nullptr);
    ~QuickFixFactory() override;

    // Appends the operations that apply at the interface's position.
    virtual void matchingOperations(const QSharedPointer<const AssistInterface> &interface,
                                    QuickFixOperations &result) = 0;
};

} // namespace TextEditor
