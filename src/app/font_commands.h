// The font command, the size step of the tool bar and word wrap.
#pragma once

namespace yb {

class TF_MAIN;

class FontCommands {
public:
    explicit FontCommands(TF_MAIN& main);

    void MN_FONTClick();
    void UD_FSClick();
    void MN_WORDWRAPClick();

private:
    void followSize();
    TF_MAIN& m;
};

} // namespace yb
