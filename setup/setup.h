// The setup dialogs asked once at start-up (teams, team keys and names, game clock, sound), the
// framed text panel they are asked in, its unframed form and the two bottom-line prompts.
#pragma once

void RunSetup();
void ShowTextPanel();
void ShowTextLines();
void WaitAnyKey();
void WaitForSpace();
