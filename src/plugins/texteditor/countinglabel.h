#pragma once

#include <QLabel>

namespace TextEditor::Internal {

// The running number of hits of a search, shown under its progress bar.
class CountingLabel : public QLabel
{
    Q_OBJECT

public:
    CountingLabel();

public slots:
    void updateCount(int count);
};

} // namespace TextEditor::Internal
