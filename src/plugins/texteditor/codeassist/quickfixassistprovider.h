#pragma once

#include "iassistprovider.h"

#include <QList>

namespace TextEditor {

class QuickFixFactory;

// A language's quick fixes; the code assistant finds these providers in the
// object pool.
class QuickFixAssistProvider : public IAssistProvider
{
    Q_OBJECT

public:
    explicit QuickFixAssistProvider(QObject *parent = nullptr);
    ~QuickFixAssistProvider() override;

    // The factories to ask, in order.
    virtual QList<QuickFixFactory *> quickFixFactories() const;
};

} // namespace TextEditor
