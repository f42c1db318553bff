// The main menu's "notice_dialog", which tells the player's file notices one
// at a time.
#pragma once

// Shows the oldest notice in the layer's "notice_dialog" (its "message" text)
// while no modal dialog is open; true when one was shown. A layer without
// the dialog leaves the notices waiting.
bool ShowPendingPlayerNotice(int layer);
