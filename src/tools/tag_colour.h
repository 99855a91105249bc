// Tag colouring and colour clear of the Edit menu. Both change only the
// colours on screen: the text, the modified flag (and so the marker), the
// caret (put at the former selection's start) and the first visible line
// stay as they were. Editor notifications and screen updates are off while
// they work; tag colouring shows "処理中" in status panel 4 and leaves it
// there until the next change of the text; on a long run the panel shows
// its progress meanwhile ("処理中 n%").
#pragma once

namespace yb {

class Document;
class EditorView;
class StatusServices;

class TagColour {
public:
    // The view keeps its caret and first visible line through the command.
    TagColour(Document& doc, EditorView* view, StatusServices& status);

    void colourTags();
    void clearColours();

private:
    Document& doc_;
    EditorView* ed_;
    StatusServices& status_;
};

} // namespace yb
