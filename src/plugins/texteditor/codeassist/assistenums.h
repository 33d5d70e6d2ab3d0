#pragma once

namespace TextEditor {

enum AssistKind {
    Completion = 0,
    QuickFix = 1,
    FollowSymbol = 2
};

// Why a request was made; an idle request never keeps an exact match listed.
enum AssistReason {
    Idle = 0,
    ActivationSequence = 1,
    Explicit = 2
};

} // namespace TextEditor
