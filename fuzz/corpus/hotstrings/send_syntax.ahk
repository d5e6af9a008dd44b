::sig::С уважением,{Enter}Иван
::k::{Tab 2}{Left}{U+2713}{!}{{}{}}{Enter 3}
:R:raw::{Enter}+7
:X:c::MsgBox
::bs::a{BS}
::br::[TAB] [U+2713]{Tab}
