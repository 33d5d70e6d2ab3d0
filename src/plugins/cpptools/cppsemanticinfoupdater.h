#pragma once

#include "cppsemanticinfo.h"

#include <QObject>

namespace CppTools {

class SemanticInfoUpdaterPrivate;

// Computes an editor's semantic info, in the caller's thread or cancellably
// in the background, and reuses the last one when nothing changed.
class SemanticInfoUpdater : public QObject
{
    Q_OBJECT

public:
    SemanticInfoUpdater();
    // Cancels the background computation and waits for it.
    ~SemanticInfoUpdater() override;

    // Any thread.
    SemanticInfo semanticInfo() const;

    // GUI thread. update never emits; updateDetached answers by updated.
    SemanticInfo update(const SemanticInfo::Source &source);
    void updateDetached(SemanticInfo::Source source);

signals:
    void updated(CppTools::SemanticInfo semanticInfo);

private:
    friend class SemanticInfoUpdaterPrivate;
    SemanticInfoUpdaterPrivate *d;
};

} // namespace CppTools
