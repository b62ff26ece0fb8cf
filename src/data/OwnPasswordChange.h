#pragma once

class DataModule;

// The logged-in operator changes the own password (menu 修改当前用户密码): the old password
// first, then the new one twice, through the dialog service; the digest is written with
// permission 2 and currentOperator().passwordDigest follows it. True when the password was changed; every
// refusal and failure has shown its message.
bool changeOwnPassword(DataModule &dm);
