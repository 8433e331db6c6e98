#pragma once

// The arrangement buttons after start-up: the "Auto" button and the six code buttons form one
// group in which pressing one releases the others.
namespace vorkel::settings {

struct ArrangementState {
    bool autoDown = true;  // the "Auto" button sb_posauto
    int codeButton = 0;    // the code (1 to 6) whose button is down; 0 for none
    int codeInForce = 1;   // the arrangement code in force: 0 (Auto) while "Auto" is down
};

// From the stored "arrangement" code and "autoarrange": the code's button is pressed when it is
// 1 to 6, then "Auto" is pressed when autoArrange is true; releasing "Auto" has no effect while no
// code button is down. While "Auto" is down the code in force is 0.
ArrangementState ResolveArrangement(int storedCode, bool autoArrange);

}  // namespace vorkel::settings
