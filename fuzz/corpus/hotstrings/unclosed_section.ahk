::a::b
::c::
(
text
