#pragma once

namespace ui {

enum class TextAutocapitalization { None, Words, Sentences, AllCharacters };
enum class KeyboardType { Default, NumbersAndPunctuation, NumberPad, PhonePad, EmailAddress, URL };
enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };

// How the keyboard behaves for a text input. Kept for the screens and the renderer; typing in
// tests goes through insertText, which none of these filter.
struct TextInputTraits {
    TextAutocapitalization autocapitalization { TextAutocapitalization::Sentences };
    bool autocorrection { true };
    KeyboardType keyboardType { KeyboardType::Default };
    ReturnKeyType returnKeyType { ReturnKeyType::Default };
    bool secureTextEntry { false };
};

}
