// Connects the seams that lower layers declare to the services above them,
// once at start-up before anything plays sounds or reads scenes.
#pragma once

void InstallServiceSeams();
