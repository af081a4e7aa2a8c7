// The desktop program's library; its sources join this folder as they are written.
