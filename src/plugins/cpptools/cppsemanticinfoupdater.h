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
    // The resolver answers the "__has_include" tests the snapshot cannot;
    // the background run calls its copy.
    SemanticInfo update(const SemanticInfo::Source &source,
                        const CPlusPlus::Snapshot::IncludeResolver &resolver
                        = CPlusPlus::Snapshot::IncludeResolver());
    void updateDetached(SemanticInfo::Source source,
                        CPlusPlus::Snapshot::IncludeResolver resolver
                        = CPlusPlus::Snapshot::IncludeResolver());

signals:
    void updated(CppTools::SemanticInfo semanticInfo);

private:
    friend class SemanticInfoUpdaterPrivate;
    SemanticInfoUpdaterPrivate *d;
};

} // namespace CppTools
