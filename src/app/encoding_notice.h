// After a file was opened: a notice when its bytes seem not to be Shift-JIS
// (a byte-order mark, UTF-8, EUC-JP, binary content), naming what they seem
// to be. The bytes stay as they are unless the user edits them. For the text
// encodings the notice offers a conversion to Shift-JIS: the converted text
// replaces the document's as one edit (shown modified, undoable, the file
// untouched until saved); a character Shift-JIS cannot hold, or bytes that
// are no text in that encoding, stop it with a message naming the character
// and its line, and the document stays as it was.
#pragma once

namespace yb {

class CommandUi;
class EditorView;
class StatusServices;

void offerShiftJisConversion(EditorView* editor, CommandUi& ui, StatusServices& status);

} // namespace yb
