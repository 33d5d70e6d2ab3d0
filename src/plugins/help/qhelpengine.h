#pragma once

#include "qhelpenginecore.h"

class QHelpContentModel;
class QHelpEnginePrivate;
class QHelpIndexModel;

// The engine core plus a content and an index model kept in step with its
// set-up and current filter.
class QHelpEngine : public QHelpEngineCore
{
    Q_OBJECT

public:
    explicit QHelpEngine(const QString &collectionFile, QObject *parent = nullptr);
    ~QHelpEngine() override;

    QHelpContentModel *contentModel() const;
    QHelpIndexModel *indexModel() const;

private:
    QHelpEngine(QHelpEnginePrivate *d, const QString &collectionFile, QObject *parent);

    QHelpEnginePrivate *d;
};
