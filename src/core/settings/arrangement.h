#pragma once

// The arrangement buttons after start-up: the "Auto" button and the six code buttons form one
// group in which pressing one releases the others.
namespace vorkel::settings {

struct ArrangementState {
    bool autoDown = true;      // the "Auto" button sb_posauto
    int codeButton = 0;        // the code (1 to 6) whose button is down; 0 for none
    int codeInForce = 1;       // arrangementCode: 0 while "Auto" is down
    int arrangeMenuIndex = 1;  // the pmArrange item that tbArrange shows
};

// From the stored "arrangement" code and "autoarrange": the code's button is pressed when it is
// 1 to 6, then "Auto" is pressed when autoArrange is true; releasing "Auto" has no effect while no
// code button is down. While "Auto" is down the code in force is 0.
ArrangementState ResolveArrangement(int storedCode, bool autoArrange);

// The pmArrange item of a code: codes 0 to 3 are items 0 to 3, codes 4 to 6 items 5 to 7 (item 4
// is a separator).
int ArrangeMenuIndex(int code);

}  // namespace vorkel::settings
