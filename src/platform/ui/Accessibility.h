#pragma once

// Qt makes and keeps an accessible interface for every widget that reports a change (a
// text set, a field made read-only, a widget shown), whether or not an assistive technology
// listens. From this call on, while none listens, a widget gets a bare interface instead;
// once one starts listening the bare interfaces are dropped, and each widget gets its full
// interface when next asked. Called once the application object exists; later calls do
// nothing.
void InstallIdleAccessibility();
