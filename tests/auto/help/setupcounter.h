/*
 * Counts the start and finish signals of a help engine and of its content and index models. A test
 * reads the counts one by one or compares all of them at once through text(), and clear() begins a
 * new measurement without connecting again.
 */
#pragma once

#include <help/qhelpcontentwidget.h>
#include <help/qhelpengine.h>
#include <help/qhelpindexwidget.h>

#include <QObject>
#include <QString>

// Counts an engine's set-ups and its models' rebuilds, started and finished.
class SetupCounter
{
public:
    // Only signals emitted after construction are counted. The lambdas hold a pointer to this
    // object; the QObject member makes the class non-copyable, so that pointer cannot end up
    // referring to a copy's source.
    explicit SetupCounter(QHelpEngine &engine)
    {
        QObject::connect(&engine, &QHelpEngineCore::setupStarted,
                         &m_guard, [this] { ++setupsStarted; });
        QObject::connect(&engine, &QHelpEngineCore::setupFinished,
                         &m_guard, [this] { ++setupsFinished; });
        QObject::connect(engine.contentModel(), &QHelpContentModel::contentsCreationStarted,
                         &m_guard, [this] { ++contentsStarted; });
        QObject::connect(engine.contentModel(), &QHelpContentModel::contentsCreated,
                         &m_guard, [this] { ++contentsCreated; });
        QObject::connect(engine.indexModel(), &QHelpIndexModel::indexCreationStarted,
                         &m_guard, [this] { ++indexStarted; });
        QObject::connect(engine.indexModel(), &QHelpIndexModel::indexCreated,
                         &m_guard, [this] { ++indexCreated; });
    }

    void clear()
    {
        setupsStarted = setupsFinished = 0;
        contentsStarted = contentsCreated = indexStarted = indexCreated = 0;
    }

    // "set-ups started/finished, contents started/created, index started/created"
    QString text() const
    {
        // One set-up that rebuilds each model once reads "1/1 1/1 1/1"; "1/0" in a pair means
        // started but not reported finished.
        return QString::fromLatin1("%1/%2 %3/%4 %5/%6")
            .arg(setupsStarted).arg(setupsFinished).arg(contentsStarted).arg(contentsCreated)
            .arg(indexStarted).arg(indexCreated);
    }

    int setupsStarted = 0;
    int setupsFinished = 0;
    int contentsStarted = 0;
    int contentsCreated = 0;
    int indexStarted = 0;
    int indexCreated = 0;

private:
    QObject m_guard; // the connections end with the counter
};
