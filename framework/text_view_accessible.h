#pragma once

// How screen readers see the read-only text box: a multi-line text that can be read but not
// changed, with the text interface (characters, words and lines around an offset, the
// selection), answered from the box's own lines so that a long text is never converted whole.

class QAccessibleInterface;

namespace framework {

class TextView;

// The accessible interface of `view`; the accessibility factory hands it out.
QAccessibleInterface* NewTextViewAccessible(TextView* view);

}  // namespace framework
