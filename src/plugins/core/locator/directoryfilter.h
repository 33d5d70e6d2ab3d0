#pragma once

#include "basefilefilter.h"

#include <QMutex>
#include <QPointer>
#include <QStringList>

#include <memory>

QT_BEGIN_NAMESPACE
class QDialog;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

// A custom filter over the files below the user's directories. The file list
// is saved with the state, so it answers right after start-up.
class DirectoryFilter : public BaseFileFilter
{
    Q_OBJECT

public:
    explicit DirectoryFilter(Id id);
    ~DirectoryFilter() override;

    QByteArray saveState() const override;
    bool restoreState(const QByteArray &state) override;
    bool openConfigDialog(QWidget *parent, bool &needsRefresh) override;
    void refresh(QFutureInterface<void> &future) override;

private slots:
    void addDirectory();
    void editDirectory();
    void removeDirectory();
    void updateOptionButtons();
    void updateFileIterator();

private:
    struct Options;

    QStringList m_directories;
    QStringList m_filePatterns;
    QPointer<QDialog> m_dialog;
    std::unique_ptr<Options> m_ui;
    mutable QMutex m_lock;
    QStringList m_files;
};

} // namespace Internal
} // namespace Core
