// Our own platform layer; its pieces live in the files beside this one.
