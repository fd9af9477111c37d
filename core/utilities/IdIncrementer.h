#pragma once

// A counter handing out consecutive ids.
class IdIncrementer {
public:
    // The current id; the next read gives one more.
    int ID();
    void SetID(int value) { _idIndex = value; }
    int IDNoIncrement() const { return _idIndex; }
    void ResetIDCounter() { _idIndex = 0; }

private:
    int _idIndex = 0;
};
