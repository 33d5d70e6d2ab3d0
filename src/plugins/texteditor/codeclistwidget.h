#pragma once

#include <utils/itemviews.h>

namespace TextEditor::Internal {

// The list of the encoding dialog, wide enough to show its longest entry
// beside the vertical scroll bar.
class CodecListWidget : public Utils::ListWidget
{
    Q_OBJECT

public:
    explicit CodecListWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace TextEditor::Internal
