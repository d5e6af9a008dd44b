; Snippets
#Hotstring EndChars -()[]{}:;
::btw::by the way
:*:sig::Best regards,`nIvan ; a comment
:C?*:addr::ул. Ленина, 1`tкв. 2
::cont::
(
Line one
Line two
)
/*
::inside::a comment block
*/
^j::Send hello
::code::
MsgBox hi
return
